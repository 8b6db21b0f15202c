/*
 * Checks that a set of services is whole and advances it frame by frame.
 */
#include "platform/services/platform_services.h"

namespace quibo {

bool PlatformServices::isComplete() const {
  return advertising && games && notifications && review && shareSheet && systemSettings;
}

void PlatformServices::update(double realSeconds) {
  // The pointers are used unchecked, so isComplete() must hold first.
  for (PlatformService* service : std::initializer_list<PlatformService*>{
           advertising.get(), games.get(), notifications.get(), review.get(), shareSheet.get(), systemSettings.get()})
    service->update(realSeconds);
}

}  // namespace quibo
