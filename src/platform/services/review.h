#pragma once

#include <cstdint>
#include <memory>

#include "platform/services/platform_service.h"
#include "platform/services/service_call.h"

namespace quibo {

/// What the store hands out for one launch of the review flow.
struct ReviewInfo {
  std::uint64_t id = 0;
};

/// The store's in-app review. Main thread only.
class ReviewService : public PlatformService {
 public:
  /// Completes later with review information, or with an error code.
  virtual std::shared_ptr<const ValueCall<ReviewInfo>> requestReviewInfo() = 0;
  /// Launches the review flow; completes later with an error code. One piece of review information
  /// serves one launch: using it again is refused. Every launch is counted for the report.
  std::shared_ptr<const ServiceCall> launchReviewFlow(const ReviewInfo& info);
  int launches() const { return launches_; }

  /// Adds `reviewLaunches`: the number of launches the game asked for.
  void addToReport(nlohmann::ordered_json& services) const override { services["reviewLaunches"] = launches_; }

 protected:
  virtual std::shared_ptr<const ServiceCall> launch(const ReviewInfo& info) = 0;

 private:
  int launches_ = 0;
};

inline std::shared_ptr<const ServiceCall> ReviewService::launchReviewFlow(const ReviewInfo& info) {
  ++launches_;
  return launch(info);
}

}  // namespace quibo
