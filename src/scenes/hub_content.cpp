#include "scenes/hub_content.h"

#include "platform/engine/engine.h"
#include "services/sound_manager.h"

namespace quibo {

namespace {

constexpr Color rgb(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

// The eight tints of the hero's parts, in the order the customiser steps through them. The skin
// pictures are drawn light, so each tint reads clearly; white leaves a part as drawn.
constexpr std::array<Color, 8> kPalette = {
    rgb(255, 255, 255),  // as drawn
    rgb(255, 94, 87),    // tomato
    rgb(255, 170, 51),   // orange
    rgb(255, 221, 68),   // sunflower
    rgb(110, 210, 90),   // leaf
    rgb(72, 190, 230),   // sky
    rgb(150, 120, 240),  // violet
    rgb(255, 130, 190),  // pink
};

// The sky behind each difficulty level, EASY to SUPERMAN, from a clear morning to a deep night;
// the last three are spares that no level reads.
constexpr std::array<Color, 10> kLevelSkies = {
    rgb(142, 212, 245),  // EASY: clear morning
    rgb(120, 196, 222),  // NORMAL: midday
    rgb(250, 200, 150),  // HARD: warm afternoon
    rgb(240, 160, 130),  // STAR: sunset
    rgb(180, 130, 170),  // COMBATANT: dusk
    rgb(95, 105, 170),   // KNIGHT: evening
    rgb(50, 52, 100),    // SUPERMAN: night
    rgb(142, 212, 245),
    rgb(142, 212, 245),
    rgb(142, 212, 245),
};

}  // namespace

void buildServiceHub(Engine& engine) {
  GameObject& object = engine.createObject("SoundManager");
  SoundManager& hub = object.addComponent<SoundManager>();
  // Persistent: the ads it keeps loaded are still ready when the menu comes back after a run.
  hub.setPersistant(true);
  hub.colorArray = kPalette;
  hub.colorScreen = kLevelSkies;
}

}  // namespace quibo
