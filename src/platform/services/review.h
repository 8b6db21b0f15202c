#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/services/platform_service.h"
#include "platform/services/service_call.h"

namespace quibo {

/// What the store hands out for one launch of the review flow.
struct ReviewInfo {
  std::uint64_t id = 0;
};

/// The rating card that the game draws over itself, for a review service that asks in the game's own
/// canvas.
struct RatingCard {
  static constexpr int kMaxStars = 5;
  int stars = 0;  // 0: none chosen yet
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

  /// The card the game must draw while a launched review flow asks in the game's canvas; nothing
  /// when none is open or when the store shows its own.
  virtual std::optional<RatingCard> ratingCard() const { return std::nullopt; }
  /// Chooses 1 to RatingCard::kMaxStars stars on the open card (other values are ignored).
  virtual void chooseStars(int /*stars*/) {}
  /// Closes the card.
  virtual void closeRatingCard() {}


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
