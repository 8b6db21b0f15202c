/*
 * Draws the ad, rating and leaderboard cards and passes the player's presses on them to the
 * platform's services. buildServiceCards creates the objects once, hidden, and stores pointers to
 * the ones that change; frameTick then asks the services each frame what they hold and copies that
 * onto the cards. Apart from opening the name field, the button handlers leave the screen alone:
 * they call a service, and a later tick shows the outcome. The services therefore own the state,
 * and the only value remembered here is the length of the ad on screen. The pointers must be
 * filled before the first tick, which follows them without a check.
 */
#include "scenes/menu_service_cards.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/io/app_paths.h"
#include "platform/io/device.h"
#include "platform/media/canvas.h"
#include "platform/media/ui_button.h"
#include "platform/media/ui_image.h"
#include "platform/media/ui_text.h"
#include "platform/platform_context.h"
#include "localisation/json_data.h"
#include "menus/replace_all.h"
#include "scenes/menu_effects.h"
#include "scenes/menu_text_field.h"
#include "scenes/menu_text_fit.h"
#include "services/sound_manager.h"

namespace quibo {

namespace {

constexpr Vec2 kCardSize{800.0f, 1024.0f};  // the panel picture's 500 × 640 at 1.6
// Measured from the panel's centre, as the cards' other positions are: 400 - 105 = 295 to the
// right and 512 - 82 = 430 up.
constexpr Vec2 kClosePos{kCardSize.x * 0.5f - 105.0f, kCardSize.y * 0.5f - 82.0f};
constexpr float kCloseSize = 120.0f;
constexpr float kStarSize = 120.0f;
constexpr float kStarPitch = 135.0f;
// The rows start at y 250, so the tenth lies at 250 - 9 × 70 = -380, above the status line at
// -450.
constexpr float kRowPitch = 70.0f;  // ten rows clear of the status line under them
constexpr float kTimeBarY = -300.0f;
constexpr Vec2 kTimeBarSize{420.0f, 52.0f};  // the loading bar's frame, as drawn
constexpr float kTimeFillInset = 12.0f;      // the fill's left end inside the frame
// The inset is taken off both ends: 420 - 2 × 12 = 396.
constexpr float kTimeFillWidth = kTimeBarSize.x - 2.0f * kTimeFillInset;
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kShade{0.08f, 0.06f, 0.12f, 0.72f};
constexpr Color kInk{0x3a / 255.0f, 0x2e / 255.0f, 0x4d / 255.0f, 1.0f};
constexpr Color kStarOff{0.55f, 0.55f, 0.6f, 0.45f};
constexpr Color kMine{0.85f, 0.33f, 0.05f, 1.0f};
constexpr Color kSpanOff{0.55f, 0.5f, 0.65f, 0.55f};
constexpr float kSpanY = 330.0f;
constexpr Vec2 kSpanSize{210.0f, 70.0f};

// The box is half as high again as the font size, and that size is also the upper limit given to
// MenuTextFit, which shrinks longer texts to the box. Labels given the same `rows` group take one
// common size; without a group a label is fitted alone.
UiText& label(Engine& engine, const char* name, GameObject& parent, Vec2 position, float width, float fontSize,
              Color colour, std::shared_ptr<MenuTextFitGroup> rows = nullptr) {
  GameObject& object = engine.createObject(name, &parent);
  object.setLocalPosition(position);
  auto& text = object.addComponent<UiText>();
  text.size = {width, fontSize * 1.5f};
  text.fontSize = fontSize;
  text.color = colour;
  text.bold = true;
  object.addComponent<MenuTextFit>(fontSize, std::move(rows));
  return text;
}

// The image must be a raycast target as well as carry the button, so both are set together here.
void pressable(UiImage& image, std::function<void()> onClick) {
  image.raycastTarget = true;
  image.gameObject().addComponent<UiButton>(std::move(onClick));
}

/// A card: a shade over the whole screen that takes every press, and the panel on it.
GameObject& card(Engine& engine, const char* name, GameObject& canvas) {
  UiImage& shade = menuPicture(engine, name, canvas, {}, {4000.0f, 4000.0f}, Sprite(), kShade);
  // A button without a handler: presses stop here, and are no gameplay taps either.
  shade.raycastTarget = true;
  shade.gameObject().addComponent<UiButton>();
  menuPicture(engine, "Panel", shade.gameObject(), {}, kCardSize, menuSprite("panel.png"));
  // Hidden until frameTick finds that the service holds the card. What is returned is the shade,
  // so switching it on or off takes the panel and everything on it along.
  shade.gameObject().setActive(false);
  return shade.gameObject();
}

// Only for objects made by card(): the child is looked up by name and dereferenced unchecked, so
// the name must stay the one card() gives it.
GameObject& panelOf(GameObject& cardObject) { return *cardObject.findChild("Panel"); }

}  // namespace

// Runs while the cards are hidden too, because this component sits on their parent and not on a
// card; that is how a card can appear at all.
void MenuServiceCards::frameTick() {
  showAd();
  showRating();
  showLeaderboard();
}

void MenuServiceCards::showAd() {
  const auto shown = platform().advertising().card();
  // Must be read before setActive below, which would make the card look as if it had been there
  // already.
  const bool appears = shown && !adCard->activeSelf();
  adCard->setActive(shown.has_value());
  if (!shown) return;
  // The first reading counts as the ad's full length, the base for the bar's share. The floor of
  // 0.001 keeps the division below from being by zero when the card appears with no time left.
  if (appears) adSeconds_ = std::max(shown->secondsLeft, 0.001);
  const bool rewarded = shown->type == AdType::RewardedVideo;
  adPicture->sprite = menuSprite(rewarded ? "button_video.png" : "logo.png");
  adPicture->preserveAspect = true;
  // A forced interstitial earns nothing; one the player chose earns one life, a video two.
  const SoundManager* hub = SoundManager::Instance();
  // Without a SoundManager an interstitial counts as forced, and the reward line stays empty.
  const bool chosen = rewarded || (hub && !hub->boolforceAd);
  adReward->text = chosen ? replaceAll(JsonData::getChipByID("Health"), "+1", rewarded ? "+2" : "+1") : std::string();
  // Clamped at zero, so that an overrun shows 0 and an empty bar rather than negative values.
  const double left = std::max(0.0, shown->secondsLeft);
  // Rounded up, so 0 appears only when the time is really over: 12.4 seconds left read 13, and 0.2
  // read 1.
  adCountdown->text = std::to_string(static_cast<int>(std::ceil(left)));
  // With 12 of 30 seconds left the x scale is 0.4. The cap at 1 keeps the fill inside its frame
  // should the time left exceed the length noted.
  adTimeLeft->setLocalScale({static_cast<float>(std::min(1.0, left / adSeconds_)), 1.0f});
}

void MenuServiceCards::showRating() {
  const auto shown = platform().review().ratingCard();
  ratingCard->setActive(shown.has_value());
  if (!shown) return;
  // Stars fill from the left: a rating of 3 lights indices 0 to 2 and dims 3 and 4. A rating of 0
  // dims all five.
  for (std::size_t i = 0; i < stars.size(); ++i) stars[i]->color = static_cast<int>(i) < shown->stars ? kWhite : kStarOff;
}

/// What the leaderboard card says under its rows: a name refused, the board out of reach, or the runs
/// still waiting for their scores.
std::string boardStatusText(const LeaderboardOverlay& shown) {
  using NameChange = LeaderboardOverlay::NameChange;
  // The outcome of a name change comes first and hides the other two messages; an unavailable
  // board in turn hides the count of pending runs. With none of them the line is empty.
  switch (shown.nameChange) {
    case NameChange::Sending: return JsonData::getChipByID("Loading...");
    case NameChange::Done: return JsonData::getChipByID("Name changed");
    case NameChange::Invalid: return JsonData::getChipByID("Name not allowed");
    case NameChange::RateLimited: return JsonData::getChipByID("Too many name changes");
    case NameChange::Failed: return JsonData::getChipByID("Name not changed");
    case NameChange::None: break;
  }
  if (shown.unavailable) return JsonData::getChipByID("Leaderboard unavailable");
  if (shown.pending > 0) return JsonData::getChipByID("Pending: ") + std::to_string(shown.pending);
  return {};
}

void MenuServiceCards::showLeaderboard() {
  const auto shown = platform().games().overlay();
  // The field is a child of the card with an active flag of its own. Closing it first clears that
  // flag; if only the card were hidden, the field would come back with the next leaderboard.
  if (!shown && nameField->isOpen()) nameField->close();
  leaderboardCard->setActive(shown.has_value());
  if (!shown) return;
  // While the scores are loading, an empty list does not yet mean that there are none, so the
  // picture waits.
  emptyBoard->setActive(shown->entries.empty() && !shown->loading);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i >= shown->entries.size()) {
      // Rows past the last entry are cleared, or they would keep the scores of a longer board
      // shown before. An empty row also drops out of the group's shared font size.
      rows[i]->text.clear();
      continue;
    }
    const auto& entry = shown->entries[i];
    rows[i]->color = entry.mine ? kMine : kInk;
    // Rank 0 stands for an entry without a place yet, and the whole row becomes "...". Otherwise
    // rank 3, player "Fox" and score 1200 give "3.  Fox   1200".
    rows[i]->text = entry.rank == 0 ? std::string("...")
                                    : std::to_string(entry.rank) + ".  " + entry.player + "   " + std::to_string(entry.score);
  }
  for (std::size_t i = 0; i < spanButtons.size(); ++i) {
    // On a board without spans the three buttons stay hidden.
    spanButtons[i]->gameObject().setActive(shown->hasSpans);
    // The button's index is compared with the span's numeric value, so the order of the buttons in
    // buildServiceCards and that of LeaderboardSpan must agree.
    const bool chosen = static_cast<int>(i) == static_cast<int>(shown->span);
    spanButtons[i]->color = chosen ? kInk : kSpanOff;
  }
  boardStatus->text = boardStatusText(*shown);
  // Without a display name there is nothing to press, so the name cannot be changed from here.
  nameButton->setActive(!shown->playerName.empty());
  nameText->text = shown->playerName;
}

void MenuServiceCards::closeAd() { platform().advertising().closeCard(); }

void MenuServiceCards::chooseStars(int count) { platform().review().chooseStars(count); }

void MenuServiceCards::closeRating() { platform().review().closeRatingCard(); }

void MenuServiceCards::closeLeaderboard() { platform().games().closeOverlay(); }

// `span` is the button's index, 0 to 2, cast without a range check.
void MenuServiceCards::chooseSpan(int span) { platform().games().chooseSpan(static_cast<LeaderboardSpan>(span)); }

void MenuServiceCards::askName() {
  // The overlay supplies the current name as the starting text; if the board has gone in the
  // meantime, nothing is asked.
  const auto shown = platform().games().overlay();
  if (!shown) return;
  if (!platform().device().canAskText()) {
    // Returns at once, with the name still unchanged: the answer comes frames later through the
    // field's onConfirm, or not at all if the player cancels.
    nameField->open(shown->playerName);  // the game's own field, which hands its text to changeName
    return;
  }
  // The device's prompt gives its answer here directly; an empty optional leaves the name as it
  // is.
  if (const auto name = platform().device().askText(JsonData::getChipByID("Your name"), shown->playerName))
    platform().games().changeName(*name);
}

namespace {

/// The game's own field for the display name, over the leaderboard card, for a device without a prompt
/// of its own: the question with its limit, the text typed, the characters used and how to end.
MenuTextField& nameField(Engine& engine, GameObject& cardObject) {
  UiImage& shade = menuPicture(engine, "NameField", cardObject, {}, {4000.0f, 4000.0f}, Sprite(), kShade);
  shade.raycastTarget = true;  // presses stop here: the card under it waits for the field
  shade.gameObject().addComponent<UiButton>();
  GameObject& panel = menuPicture(engine, "NameFieldPanel", shade.gameObject(), {}, {760.0f, 460.0f},
                                  menuSprite("panel.png")).gameObject();
  // The field component sits on the shade, so its open() and close(), which switch their own
  // object, show and hide the shade, the panel and the labels together.
  auto& field = shade.gameObject().addComponent<MenuTextField>();
  label(engine, "NameFieldQuestion", panel, {0.0f, 120.0f}, 600.0f, 40.0f, kInk).text = JsonData::getChipByID("Your name");
  UiImage& box = menuPicture(engine, "NameFieldBox", panel, {0.0f, 10.0f}, {600.0f, 90.0f}, Sprite(), kSpanOff);
  // Both labels are handed to the field, which rewrites them while it is open; the question and
  // the hint keep their text.
  field.shown = &label(engine, "NameFieldText", box.gameObject(), {}, 580.0f, 44.0f, kWhite);
  field.count = &label(engine, "NameFieldCount", panel, {230.0f, -75.0f}, 140.0f, 34.0f, kInk);
  label(engine, "NameFieldHint", panel, {0.0f, -150.0f}, 640.0f, 30.0f, kInk).text =
      JsonData::getChipByID("Enter to confirm, Escape to cancel");
  // Captures nothing and looks the service up when called. The result is not awaited: it shows in
  // the board's status line through nameChange.
  field.onConfirm = [](const std::string& name) { platform().games().changeName(name); };
  shade.gameObject().setActive(false);
  return field;
}

}  // namespace

MenuServiceCards& buildServiceCards(Engine& engine, GameObject& canvas) {
  GameObject& root = engine.createObject("ServiceCards", &canvas);
  auto& cards = root.addComponent<MenuServiceCards>();
  // The handlers below keep this pointer. Their buttons are all descendants of the root that
  // carries the component.
  MenuServiceCards* self = &cards;

  cards.adCard = &card(engine, "AdCard", root);
  GameObject& adPanel = panelOf(*cards.adCard);
  label(engine, "AdTitle", adPanel, {0.0f, 300.0f}, 520.0f, 56.0f, kInk).text = JsonData::getChipByID("View Ads");
  cards.adPicture = &menuPicture(engine, "AdPicture", adPanel, {0.0f, 70.0f}, {480.0f, 300.0f}, menuSprite("logo.png"));
  cards.adReward = &label(engine, "AdReward", adPanel, {0.0f, -150.0f}, 600.0f, 56.0f, kInk);
  // The time left: a bar that empties towards its left end, and the seconds beside it.
  const Sprite frame = menuSprite("loading_frame.png");
  menuPicture(engine, "AdTimeFrame", adPanel, {-60.0f, kTimeBarY}, kTimeBarSize, frame);
  GameObject& timeLeft = engine.createObject("AdTimeLeft", &adPanel);
  // This object is the fixed left end of the bar: -60 - 210 + 12 = -258, just inside the frame.
  timeLeft.setLocalPosition({-60.0f - kTimeBarSize.x * 0.5f + kTimeFillInset, kTimeBarY});
  // The fill's centre is half its width, 198, to the right of its parent, so its left edge lies on
  // the parent's origin. Scaling the parent in x then moves only the right end: at 0.5 the fill
  // spans 0 to 198.
  menuPicture(engine, "AdTimeFill", timeLeft, {kTimeFillWidth * 0.5f, 0.0f}, {kTimeFillWidth, kTimeBarSize.y * 28.0f / 52.0f},
              menuSprite("loading_fill.png"));
  cards.adTimeLeft = &timeLeft;
  cards.adCountdown = &label(engine, "AdCountdown", adPanel, {250.0f, kTimeBarY}, 120.0f, 72.0f, kInk);
  pressable(menuPicture(engine, "AdClose", adPanel, kClosePos, {kCloseSize, kCloseSize}, menuSprite("button_close.png")),
            [self] { self->closeAd(); });

  cards.ratingCard = &card(engine, "RatingCard", root);
  GameObject& ratingPanel = panelOf(*cards.ratingCard);
  menuPicture(engine, "RatingLogo", ratingPanel, {0.0f, 220.0f}, {560.0f, 190.0f}, menuSprite("logo.png")).preserveAspect = true;
  label(engine, "RatingQuestion", ratingPanel, {0.0f, 40.0f}, 640.0f, 60.0f, kInk).text = JsonData::getChipByID("Rate Quibo");
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Star" + std::to_string(i + 1);
    // i - 2 centres the row of five: x runs -270, -135, 0, 135, 270.
    UiImage& star = menuPicture(engine, name.c_str(), ratingPanel, {kStarPitch * static_cast<float>(i - 2), -130.0f},
                            {kStarSize, kStarSize}, menuSprite("button_rate.png"), kStarOff);
    // `i` is copied into the handler, as the loop variable is gone by the time of a press. Ratings
    // count from 1, indices from 0.
    pressable(star, [self, i] { self->chooseStars(i + 1); });
    cards.stars[static_cast<std::size_t>(i)] = &star;
  }
  pressable(menuPicture(engine, "RatingClose", ratingPanel, kClosePos, {kCloseSize, kCloseSize}, menuSprite("button_close.png")),
            [self] { self->closeRating(); });

  cards.leaderboardCard = &card(engine, "LeaderboardCard", root);
  GameObject& boardPanel = panelOf(*cards.leaderboardCard);
  menuPicture(engine, "LeaderboardIcon", boardPanel, {0.0f, kClosePos.y}, {kCloseSize, kCloseSize},
          menuSprite("button_podium.png"));
  cards.emptyBoard =
      &menuPicture(engine, "EmptyBoard", boardPanel, {0.0f, 20.0f}, {320.0f, 320.0f}, menuSprite("button_podium.png")).gameObject();
  // A child of the picture, so it appears and disappears with it.
  label(engine, "EmptyBoardCaption", *cards.emptyBoard, {0.0f, -250.0f}, 640.0f, 56.0f, kInk).text =
      JsonData::getChipByID("No scores yet");
  const auto rows = std::make_shared<MenuTextFitGroup>();  // the board's rows share one size
  for (int i = 0; i < MenuServiceCards::kRows; ++i) {
    cards.rows[static_cast<std::size_t>(i)] =
        &label(engine, "Row", boardPanel, {0.0f, 250.0f - kRowPitch * static_cast<float>(i)}, 640.0f, 44.0f, kInk, rows);
  }
  // A board kept per span: its three spans, under the icon.
  const char* spanNames[] = {"LeaderboardDay", "LeaderboardWeek", "LeaderboardAll"};
  const char* spanTexts[] = {"Today", "This week", "All time"};
  // One group for the three captions: the longest translation sets the size for all of them.
  const auto spanLabels = std::make_shared<MenuTextFitGroup>();
  for (int i = 0; i < 3; ++i) {
    // Steps of 210 × 1.05 = 220.5 put the buttons at -220.5, 0 and 220.5, with a gap of 10.5
    // between them.
    UiImage& button = menuPicture(engine, spanNames[i], boardPanel, {kSpanSize.x * 1.05f * static_cast<float>(i - 1), kSpanY},
                                  kSpanSize, Sprite(), kSpanOff);
    pressable(button, [self, i] { self->chooseSpan(i); });
    label(engine, "SpanLabel", button.gameObject(), {}, kSpanSize.x - 16.0f, 34.0f, kWhite, spanLabels).text =
        JsonData::getChipByID(spanTexts[i]);
    // showLeaderboard switches them on once the service reports a board with spans.
    button.gameObject().setActive(false);
    cards.spanButtons[static_cast<std::size_t>(i)] = &button;
  }
  cards.boardStatus = &label(engine, "LeaderboardStatus", boardPanel, {0.0f, -450.0f}, 640.0f, 36.0f, kInk);
  // The player's display name, which pressing changes: left of the icon, wide enough for 16 characters
  // of any script.
  UiImage& name = menuPicture(engine, "LeaderboardName", boardPanel, {-215.0f, kClosePos.y}, {300.0f, 70.0f}, Sprite(), kSpanOff);
  pressable(name, [self] { self->askName(); });
  cards.nameText = &label(engine, "LeaderboardNameText", name.gameObject(), {}, 290.0f, 28.0f, kWhite);
  cards.nameButton = &name.gameObject();
  cards.nameButton->setActive(false);
  // Made under the card itself, not its panel, so that the field's shade covers the panel and its
  // buttons.
  cards.nameField = &nameField(engine, *cards.leaderboardCard);
  pressable(menuPicture(engine, "LeaderboardClose", boardPanel, kClosePos, {kCloseSize, kCloseSize},
                    menuSprite("button_close.png")),
            [self] { self->closeLeaderboard(); });
  return cards;
}

}  // namespace quibo
