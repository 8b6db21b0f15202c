/*
 * Registers the boot, showcase and main scenes by calling each one's own function with the same
 * engine.
 */
#include "scenes/game_scenes.h"

#include "platform/engine/engine.h"
#include "scenes/boot_scene.h"
#include "scenes/main_scene.h"
#include "scenes/showcase_scene.h"

namespace quibo {

void registerGameScenes(Engine& engine) {
  registerBootScene(engine);
  registerShowcaseScene(engine);
  registerMainScene(engine);
}

}  // namespace quibo
