#pragma once

#include "platform/desktop/program_launcher.h"
#include "platform/services/share_sheet.h"

namespace quibo {

/// The desktop's share: the text goes to the clipboard (when there is a window) and an attached
/// image that exists is opened with the system's viewer (`xdg-open`, started without a shell).
class DesktopShareSheet : public ShareSheet {
 public:
  explicit DesktopShareSheet(ProgramLauncher& launcher) : launcher_(launcher) {}

 protected:
  void present(const ShareRequest& request) override;

 private:
  ProgramLauncher& launcher_;
};

}  // namespace quibo
