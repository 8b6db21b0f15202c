#include "platform/desktop/desktop_notifications.h"

namespace quibo {

void DesktopNotifications::present(const std::string& title, const std::string& text) {
  // Title and text are single arguments: whatever they hold, no shell ever reads them.
  launcher_.launch({"notify-send", "--app-name=Quibo", "--", title, text});
}

}  // namespace quibo
