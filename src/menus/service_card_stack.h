#pragma once

namespace quibo {

/// The cards that a platform's services draw over the game (a house ad, a rating card, a leaderboard
/// overlay), seen as one stack: the leaderboard lies on top of the rating card, the rating card on
/// top of the ad. A platform whose services use the device's own screens has no cards.
namespace service_cards {

/// Whether any card covers the game now.
bool anyShown();
/// Closes the topmost card as its own close control would (an ad closed early earns nothing); false
/// when no card is shown.
bool closeTop();

}  // namespace service_cards

}  // namespace quibo
