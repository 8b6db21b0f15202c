/*
 * Hands a screenshot request to the engine's render system; true means it was passed on, not yet
 * written.
 */
#include "platform/media/internal/screen_capture.h"

#include "platform/engine/engine.h"
#include "platform/media/render_system.h"

namespace quibo {

bool captureScreenshot(Engine& engine, const std::filesystem::path& path) {
  auto* renderer = engine.system<RenderSystem>();
  if (!renderer) return false;
  renderer->requestCapture(path);
  return true;
}

}  // namespace quibo
