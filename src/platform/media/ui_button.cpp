#include "platform/media/ui_button.h"

namespace quibo {

bool UiButton::press() {
  if (!isEffective() || !interactable || !onClick) return false;
  // A copy: the handler may replace onClick or destroy this object.
  const auto handler = onClick;
  handler();
  return true;
}

}  // namespace quibo
