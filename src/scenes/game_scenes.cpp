#include "scenes/game_scenes.h"

#include "platform/engine/engine.h"
#include "scenes/boot_scene.h"
#include "scenes/hub_content.h"
#include "scenes/main_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/showcase_scene.h"

namespace quibo {

void registerGameScenes(Engine& engine) {
  // The menus join the main scene's content once per process, however many engines are made.
  static const bool menusAdded = [] {
    addMainSceneContent([](Engine& e) { buildMenuContent(e); });
    return true;
  }();
  (void)menusAdded;
  registerBootScene(engine);
  registerShowcaseScene(engine);
  engine.registerScene("Main", [](Engine& e) {
    buildServiceHub(e);
    buildMainScene(e);
  });
}

}  // namespace quibo
