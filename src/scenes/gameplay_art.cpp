#include "scenes/gameplay_art.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/app_paths.h"
#include "platform/media/image.h"
#include "platform/platform_context.h"

namespace quibo {

namespace {

Sprite picture(const std::string& relative) { return Sprite::fromFile(platform().paths().assetsDir / "sprites" / relative); }
AudioClip sound(const std::string& file) { return AudioClip::fromFile(platform().paths().assetsDir / "sounds" / file); }

/// A white 4 × 4 picture that a tint colours: flat fills such as the deep water.
Sprite plainPicture() {
  const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  return Sprite(Image::fromRgba("plain", 4, 4, white));
}

}  // namespace

GameplayArt loadGameplayArt() {
  GameplayArt a;
  a.rowPiece = picture("world/row_piece.png");
  a.floorBase = picture("world/floor_base.png");
  a.brick = picture("world/floor_brick.png");
  a.burnt = picture("world/floor_burnt.png");
  a.hole = picture("world/hole.png");
  a.debris = picture("world/debris_brick.png");
  a.explosion = picture("world/explosion.png");
  a.smoke = picture("world/smoke.png");
  for (std::size_t i = 0; i < a.fruit.size(); ++i) a.fruit[i] = picture("world/fruit_" + std::to_string(i) + ".png");
  for (std::size_t i = 0; i < a.wall.size(); ++i) a.wall[i] = picture("world/wall_" + std::to_string(i) + ".png");
  for (std::size_t i = 0; i < a.bomb.size(); ++i) a.bomb[i] = picture("world/bomb_" + std::to_string(i) + ".png");
  a.sky = picture("world/sky.png");
  a.water = picture("world/water.png");
  a.splash = picture("world/splash.png");
  a.life = picture("world/life.png");
  a.vignette = picture("world/ending_vignette.png");
  a.plain = plainPicture();
  a.cloud = {picture("world/cloud_0.png"), picture("world/cloud_1.png")};
  a.mountain = picture("world/mountain_0.png");
  for (std::size_t i = 0; i < a.spriteMountan.size(); ++i)
    a.spriteMountan[i] = picture("world/mountain_" + std::to_string(i + 1) + ".png");
  a.body = picture("hero/body.png");
  a.eye = picture("hero/eye.png");
  a.mouth = picture("hero/mouth.png");
  a.brickFull = picture("hero/brick_full.png");
  a.brickHalf = picture("hero/brick_half.png");
  a.score = sound("score.wav");
  a.music = sound("music.ogg");
  a.water_ = sound("water.wav");
  a.boom = sound("boom.wav");
  a.wallCrash = sound("wall.wav");
  return a;
}

Color rgb(unsigned hex) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}

}  // namespace quibo
