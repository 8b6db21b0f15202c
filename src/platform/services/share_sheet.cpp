/*
 * Records each share request, then hands it to the platform's sheet.
 */
#include "platform/services/share_sheet.h"

namespace quibo {

void ShareSheet::share(const ShareRequest& request) {
  shares_.push_back(request);
  present(request);
}

}  // namespace quibo
