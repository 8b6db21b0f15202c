/*
 * Polls the leaderboard overlay, rating card and advertisement through the platform context on
 * each call and keeps no state of its own.
 */
#include "menus/service_card_stack.h"

#include "platform/platform_context.h"
#include "platform/services/advertising.h"
#include "platform/services/games_service.h"
#include "platform/services/platform_services.h"
#include "platform/services/review.h"

namespace quibo::service_cards {

bool anyShown() {
  PlatformContext& p = platform();
  return p.games().overlay().has_value() || p.review().ratingCard().has_value() || p.advertising().card().has_value();
}

// The tests run from the top of the stack down, and one call closes one card at most.
bool closeTop() {
  PlatformContext& p = platform();
  if (p.games().overlay()) {
    p.games().closeOverlay();
  } else if (p.review().ratingCard()) {
    p.review().closeRatingCard();
  } else if (p.advertising().card()) {
    p.advertising().closeCard();
  } else {
    return false;
  }
  return true;
}

}  // namespace quibo::service_cards
