#pragma once

#include <array>

#include "platform/engine/component.h"

namespace quibo {

class Engine;
class GameObject;
class MenuTextField;
class UiImage;
class UiText;

/// Draws what the desktop's platform services put over the game, and hands the player's answers
/// back to them: the house ad's card (its countdown, closed early or by itself), the in-app review's
/// rating card (one to five stars, then closed) and the leaderboard overlay (the best scores, then
/// closed; on a board kept per span, the span buttons "Today", "This week", "All time", the player's
/// own row highlighted, the runs still pending, and the player's display name, which pressing
/// changes: through the device's own prompt where it has one, else in the game's text field; the
/// card then says how the change went: sent, done, or refused and why). Each card says what it is: the ad its kind, its reward and the time left (in seconds and
/// as a bar), the rating card its question, the leaderboard "No scores yet" while it is empty. Each card is shown exactly while its service holds it; with other service
/// implementations (a device's own screens, the recording doubles) nothing is shown. A card covers
/// the whole screen and takes every press, so nothing under it, the run included, sees one.
class MenuServiceCards : public Component {
 public:
  static constexpr int kRows = 10;

  GameObject* adCard = nullptr;
  UiImage* adPicture = nullptr;  // the video icon for a rewarded ad, the logo for an interstitial
  UiText* adReward = nullptr;    // what watching it earns: "+2 Health", "+1 Health", or nothing
  UiText* adCountdown = nullptr;  // whole seconds left
  GameObject* adTimeLeft = nullptr;  // the bar of the time left: its x scale is the share left
  GameObject* ratingCard = nullptr;
  std::array<UiImage*, 5> stars{};
  GameObject* leaderboardCard = nullptr;
  std::array<UiText*, kRows> rows{};
  GameObject* emptyBoard = nullptr;  // shown in place of the rows while no score is on the board,
                                     // with "No scores yet"
  std::array<UiImage*, 3> spanButtons{};  // today, this week, all time
  UiText* boardStatus = nullptr;  // runs pending, the board being out of reach, a name refused
  GameObject* nameButton = nullptr;
  UiText* nameText = nullptr;
  MenuTextField* nameField = nullptr;  // the desktop's own text field for the name

  void frameTick() override;

  // The cards' controls.
  void closeAd();
  void chooseStars(int count);
  void closeRating();
  void closeLeaderboard();
  void chooseSpan(int span);
  void askName();

 private:
  void showAd();
  void showRating();
  void showLeaderboard();

  double adSeconds_ = 0.0;  // the length of the ad on screen, taken when its card appears
};

/// Adds the cards, hidden, as the topmost layer of the canvas `canvas`.
MenuServiceCards& buildServiceCards(Engine& engine, GameObject& canvas);

}  // namespace quibo
