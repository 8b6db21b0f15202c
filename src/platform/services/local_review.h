#pragma once

#include <optional>
#include <set>
#include <vector>

#include "platform/services/review.h"

namespace quibo {

/// The in-app review without a store: information is granted in the next update(), and a launch shows an
/// in-game rating card that the scene layer draws. The launch completes when the card is closed,
/// rated or not; as with a store, the game never learns the rating.
class LocalReview : public ReviewService {
 public:
  std::shared_ptr<const ValueCall<ReviewInfo>> requestReviewInfo() override;
  void update(double realSeconds) override;

  std::optional<RatingCard> ratingCard() const override { return card_; }
  void chooseStars(int stars) override;
  /// Completes the card's launch too.
  void closeRatingCard() override;

 protected:
  std::shared_ptr<const ServiceCall> launch(const ReviewInfo& info) override;

 private:
  std::uint64_t nextId_ = 1;
  std::set<std::uint64_t> unused_;  // granted and not launched yet
  std::vector<std::shared_ptr<ValueCall<ReviewInfo>>> requests_;
  std::vector<std::shared_ptr<ServiceCall>> refused_;
  std::optional<RatingCard> card_;
  std::shared_ptr<ServiceCall> cardLaunch_;
};

}  // namespace quibo
