#include "scenes/gameplay_prefabs.h"

#include <array>
#include <string>

#include "gameplay/hero_animation.h"
#include "gameplay/letsup.h"
#include "gameplay/main_play.h"
#include "platform/media/audio.h"
#include "platform/media/physics.h"
#include "platform/media/sprite_renderer.h"
#include "platform/media/tween.h"
#include "scenes/gameplay_art.h"
#include "state/playing.h"
#include "state/tags.h"

namespace quibo {

namespace {

GameObject& picturedChild(Engine& engine, const std::string& name, GameObject* parent, Vec2 at, const Sprite& sprite,
                          int sortingOrder) {
  GameObject& o = engine.createObject(name, parent);
  o.setLocalPosition(at);
  o.addComponent<SpriteRenderer>(sprite, Color{}, sortingOrder);
  return o;
}

}  // namespace

GameObject& buildRowPiece(Engine& engine, const GameplayArt& art) {
  GameObject& piece = engine.createObject("Letsup");
  // The piece's own picture is transparent: it gives the piece its size and is not drawn.
  piece.addComponent<SpriteRenderer>(art.rowPiece, Color{}, order::kFloor).setEnabled(false);
  Letsup& row = piece.addComponent<Letsup>();
  row.smokeSprite = art.burnt;
  row.brickSprite = art.brick;
  row.fruitSprite = art.fruit;
  row.wallSprite = art.wall;
  row.boomSprite = art.bomb;
  picturedChild(engine, "Base", &piece, {0.0f, layout::kFloorY}, art.floorBase, order::kFloorBase);
  // Plain floor on both sides, behind every piece: on a screen wider than the two pieces of a row
  // cover, the row goes on to the edges. Where a wing lies under the row's other piece, that piece's
  // opaque base hides it, so its holes and items show as they are.
  const float wingReach = (art.rowPiece.worldSize().x + art.floorWing.worldSize().x) * 0.5f;
  for (const float side : {-1.0f, 1.0f})
    picturedChild(engine, side < 0.0f ? "WingLeft" : "WingRight", &piece, {side * wingReach, layout::kFloorY}, art.floorWing,
                  order::kFloorWing);
  for (int c = 0; c < Letsup::kCells; ++c) {
    GameObject& cell = engine.createObject("Cell" + std::to_string(c), &piece);
    cell.setLocalPosition({static_cast<float>(c - 6) * layout::kCell, 0.0f});
    row.Cell[c] = &cell;
    for (int j = 0; j < 3; ++j) {
      const int p = 3 * c + j;
      const Vec2 at{static_cast<float>(j - 1) * layout::kBrickStep, layout::kFloorY};
      GameObject& brick = picturedChild(engine, "Brick" + std::to_string(p), &cell, at, art.brick, order::kFloor);
      brick.setTag(tags::kBrick);
      brick.addComponent<BoxCollider>(layout::kBrickBox, layout::kBrickBoxOffset);
      row.brick[p] = &brick;
      GameObject& hole = picturedChild(engine, "Down" + std::to_string(p), &cell, at, art.hole, order::kHole);
      hole.setTag(tags::kHole);
      hole.addComponent<BoxCollider>(layout::kHoleBox, layout::kHoleBoxOffset);
      hole.setActive(false);
      row.down[p] = &hole;
    }
    GameObject& wall = picturedChild(engine, "Wall", &cell, {0.0f, layout::kWallY}, art.wall[0], order::kWall);
    wall.setTag(tags::kWall);
    wall.addComponent<BoxCollider>(layout::kWallBox);
    wall.setActive(false);
    row.wall[c] = &wall;
    GameObject& item = picturedChild(engine, "Item", &cell, {0.0f, layout::kItemY}, art.fruit[0], order::kItem);
    item.setTag(tags::kFruit);
    item.addComponent<BoxCollider>(layout::kItemBox);
    item.setActive(false);
    row.fruit[c] = &item;
  }
  return piece;
}

GameObject& buildWallBrick(Engine& engine, const GameplayArt& art) {
  GameObject& brick = engine.createObject("WallBrick");
  brick.addComponent<SpriteRenderer>(art.debris, Color{}, order::kDebris);
  // Tumbles down and to the left, with the conveyor, fading out within its one second of life.
  Tween::moveBy(brick, {-0.45f, -1.3f}, 0.95f).ease = Ease::InOutQuad;
  Tween::rotateBy(brick, 420.0f, 0.95f);
  Tween::fadeTo(brick, 0.0f, 0.6f, 0.35f);
  return brick;
}

GameObject& buildExplosionPiece(Engine& engine, const GameplayArt& art) {
  GameObject& piece = engine.createObject("Explosion");
  piece.addComponent<SpriteRenderer>(art.explosion, Color{}, order::kExplosion);
  // A burst: swells quickly, then fades out over the rest of its two seconds.
  piece.setLocalScale({0.3f, 0.3f});
  Tween::scaleTo(piece, {1.2f, 1.2f}, 0.18f).ease = Ease::OutQuad;
  Tween::rotateBy(piece, 60.0f, 1.8f);
  Tween::fadeTo(piece, 0.0f, 1.5f, 0.3f);
  return piece;
}

GameObject& buildHero(Engine& engine, const GameplayArt& art) {
  GameObject& hero = engine.createObject("Quibo");
  // The hero's own sprite gives its size; what is drawn is the look below.
  hero.addComponent<SpriteRenderer>(art.body).setEnabled(false);
  hero.addComponent<BoxCollider>(layout::kHeroBox);
  hero.addComponent<Rigidbody>(BodyType::Dynamic);
  hero.addComponent<AudioSource>();
  mainPlay& play = hero.addComponent<mainPlay>();
  play.scoreAudioClip = art.score;
  play.transColor = Color{1.0f, 1.0f, 1.0f, 1.0f};

  GameObject& look = engine.createObject("Look", &hero);
  play.QuiboBody = &picturedChild(engine, "Body", &look, {}, art.body, order::kHero);
  // Ten bricks in running bond, courses from the top: 0 1 / 2 3 4 / 5 6 / 7 8 9.
  static constexpr std::array<Vec2, 10> kBrickAt{{{-0.18f, 0.27f}, {0.18f, 0.27f}, {-0.27f, 0.09f}, {0.0f, 0.09f},
                                                  {0.27f, 0.09f}, {-0.18f, -0.09f}, {0.18f, -0.09f}, {-0.27f, -0.27f},
                                                  {0.0f, -0.27f}, {0.27f, -0.27f}}};
  for (int i = 0; i < 10; ++i) {
    GameObject& b = picturedChild(engine, "Brick" + std::to_string(i), &look, kBrickAt[static_cast<std::size_t>(i)],
                                  isHalfBrick(i) ? art.brickHalf : art.brickFull, order::kHero + 1);
    b.setActive(false);
    play.QuiboBrick[static_cast<std::size_t>(i)] = &b;
  }
  GameObject& eyes = engine.createObject("Eyes", &look);
  eyes.setLocalPosition({0.0f, 0.05f});
  play.QuiboEye[0] = &picturedChild(engine, "EyeL", &eyes, {-0.16f, 0.0f}, art.eye, order::kHero + 2);
  GameObject& right = picturedChild(engine, "EyeR", &eyes, {0.16f, 0.0f}, art.eye, order::kHero + 2);
  right.getComponent<SpriteRenderer>()->flipX = true;
  play.QuiboEye[1] = &right;
  play.QuiboMouth = &picturedChild(engine, "Mouth", &look, {0.0f, -0.14f}, art.mouth, order::kHero + 2);

  HeroAnimation& animation = hero.addComponent<HeroAnimation>();
  animation.look = &look;
  animation.eyes = &eyes;
  return hero;
}

}  // namespace quibo
