#include "platform/desktop/desktop_share_sheet.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace quibo {

void DesktopShareSheet::present(const ShareRequest& request) {
  // The clipboard belongs to the video subsystem; headless runs have none.
  if (SDL_WasInit(SDL_INIT_VIDEO) && !request.body.empty()) SDL_SetClipboardText(request.body.c_str());

  if (request.filePath.empty() || request.mimeType.rfind("image/", 0) != 0) return;
  std::error_code ec;
  const auto path = std::filesystem::absolute(request.filePath, ec);
  // An absolute path cannot be mistaken for an option of the viewer.
  if (!ec && std::filesystem::is_regular_file(path, ec)) launcher_.launch({"xdg-open", path.string()});
}

}  // namespace quibo
