/*
 * Grants review information by number and lets each number open the rating card once. Requests and
 * refusals are answered in update(), whereas an accepted launch stays open until
 * closeRatingCard().
 */
#include "platform/services/local_review.h"

namespace quibo {

std::shared_ptr<const ValueCall<ReviewInfo>> LocalReview::requestReviewInfo() {
  auto call = std::make_shared<ValueCall<ReviewInfo>>();
  requests_.push_back(call);
  return call;
}

std::shared_ptr<const ServiceCall> LocalReview::launch(const ReviewInfo& info) {
  auto call = std::make_shared<ServiceCall>();
  // Information already used or never granted, or a card already open: refused, like a store would.
  if (card_ || unused_.erase(info.id) == 0) {
    refused_.push_back(call);
    return call;
  }
  card_ = RatingCard{};
  cardLaunch_ = call;
  return call;
}

void LocalReview::update(double) {
  for (auto& request : requests_) {
    // Recorded before the call completes, so the information can already be launched when its
    // receiver sees it.
    unused_.insert(nextId_);
    request->completeWith(ReviewInfo{nextId_++});
  }
  requests_.clear();
  for (auto& call : refused_) call->complete(kServiceCallRefused);
  refused_.clear();
}

void LocalReview::chooseStars(int stars) {
  if (card_ && stars >= 1 && stars <= RatingCard::kMaxStars) card_->stars = stars;
}

void LocalReview::closeRatingCard() {
  if (!card_) return;
  card_.reset();
  cardLaunch_->complete(0);
  cardLaunch_.reset();
}

}  // namespace quibo
