#include "scenes/menu_scene.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "localisation/json_data.h"
#include "menus/run_pause.h"
#include "menus/ui.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/io/app_paths.h"
#include "platform/media/audio.h"
#include "platform/media/canvas.h"
#include "platform/media/sprite.h"
#include "platform/media/ui_button.h"
#include "platform/media/ui_image.h"
#include "platform/media/ui_text.h"
#include "platform/platform_context.h"
#include "scenes/menu_effects.h"
#include "scenes/menu_focus.h"
#include "scenes/menu_service_cards.h"
#include "scenes/menu_text_fit.h"
#include "state/playing.h"

namespace quibo {

namespace {

// Layout in canvas units of the 1080 × 1920 reference screen: origin at the centre, y up. The
// canvas keeps the whole reference rectangle visible (MenuCanvasFit), so nothing here is cut off.
constexpr Vec2 kReference{1080.0f, 1920.0f};
constexpr int kCanvasOrder = 10;  // over any canvas of the gameplay

// The top bar keeps a margin of 100 units under the screen's top edge for notches and status bars;
// the panel and the extra-life row stand lower, so the layout fills the screen down to its lower third.
// On a screen of another shape the top bar's two halves keep to the top corners and the run's score to
// the top edge, both of the safe area (clear of a notch); everything else keeps its place around the
// centre.
constexpr float kTopBarY = 790.0f;
constexpr float kIconSize = 140.0f;
constexpr float kIconPitch = 180.0f;
constexpr Vec2 kLogoPos{0.0f, 615.0f};
constexpr Vec2 kLogoSize{600.0f, 204.0f};
constexpr Vec2 kScorePos{0.0f, 445.0f};
constexpr Vec2 kScoreSize{560.0f, 140.0f};
// The plate's caption area, right of its star (x 72 to 350 of the picture's 360).
constexpr Vec2 kScoreCaptionOffset{kScoreSize.x * 31.0f / 360.0f, 0.0f};
constexpr Vec2 kScoreCaptionBox{kScoreSize.x * 270.0f / 360.0f, kScoreSize.y * 0.72f};
constexpr Vec2 kRunScorePos{0.0f, 690.0f};  // under the two lines of life markers

constexpr Vec2 kPanelPos{0.0f, -100.0f};
constexpr Vec2 kPanelSize{700.0f, 896.0f};  // the panel picture's 500 × 640 at 1.4
constexpr float kBandY = 377.0f;           // the brick band at the panel's top

constexpr float kSlotY = 120.0f;
constexpr float kSlotPitch = 225.0f;
constexpr Vec2 kSlotSize{200.0f, 253.0f};
constexpr float kLevelArrowY = -255.0f;
constexpr float kLevelArrowSize = 170.0f;

constexpr Vec2 kPillSize{600.0f, 195.0f};  // the caption buttons' 320 × 104 at 1.875
// The caption area of a caption button, right of its icon: x 100 to 300 and y 16 to 80 of 320 × 104.
constexpr Vec2 kCaptionOffset{kPillSize.x * 40.0f / 320.0f, kPillSize.y * 4.0f / 104.0f};
constexpr Vec2 kCaptionBox{kPillSize.x * 190.0f / 320.0f, kPillSize.y * 64.0f / 104.0f};
constexpr float kPlayY = 150.0f;
constexpr float kReplayY = 160.0f;
constexpr float kBandTitleWidth = 400.0f;
constexpr float kReplaySize = 230.0f;
constexpr float kSkinY = -140.0f;
constexpr float kLiveY = -330.0f;

constexpr Vec2 kPreviewPos{0.0f, 95.0f};
constexpr float kPreviewUnit = 500.0f;  // canvas units per world unit: the 0.72-unit hero at 360
constexpr float kToolY = -300.0f;
constexpr float kToolSize = 140.0f;
constexpr float kToolPitch = 170.0f;
constexpr float kCloseSize = 140.0f;

constexpr Vec2 kAdsPos{0.0f, -720.0f};
constexpr Vec2 kAdsSize{500.0f, 162.0f};
constexpr float kAdsViewY = -125.0f;  // the second caption, under the control
constexpr Vec2 kVotePos{400.0f, -720.0f};
constexpr float kVoteSize = 160.0f;
constexpr Vec2 kNoticeSize{920.0f, 170.0f};

// The game's palette (DESIGN: one palette for every picture).
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kInk{0x3a / 255.0f, 0x2e / 255.0f, 0x4d / 255.0f, 1.0f};
constexpr Color kMarker{0xff / 255.0f, 0xd6 / 255.0f, 0x46 / 255.0f, 0.55f};
constexpr Color kFocusRing{0xff / 255.0f, 0xd6 / 255.0f, 0x46 / 255.0f, 1.0f};  // the palette's yellow
// The ink darkened: 12:1 against the yellow, so that on any picture the band or its rim stands out 3:1.
constexpr Color kFocusRim{0x1e / 255.0f, 0x17 / 255.0f, 0x29 / 255.0f, 1.0f};
constexpr Color kShade{0.08f, 0.06f, 0.12f, 0.72f};
constexpr Color kYellow{0xff / 255.0f, 0xd6 / 255.0f, 0x46 / 255.0f, 1.0f};

// The scene's font for its labels; UI switches some of them to the built-in "Arial.ttf" for the
// languages that need it.
constexpr const char* kLabelFont = "Noto Sans";

Sprite heroSprite(const char* file) { return Sprite::fromFile(platform().paths().assetsDir / "sprites" / "hero" / file); }
AudioClip sound(const char* file) { return AudioClip::fromFile(platform().paths().assetsDir / "sounds" / file); }

GameObject& group(Engine& engine, const char* name, GameObject& parent, Vec2 position, Vec2 size) {
  GameObject& object = engine.createObject(name, &parent);
  object.setLocalPosition(position);
  object.addComponent<UiPanel>().size = size;
  return object;
}

/// A label on `object` (which may already hold a picture), fitted into `box` at most `fontSize`;
/// the labels of one `row` share a size.
UiText& caption(GameObject& object, Vec2 box, float fontSize, Color colour, bool bold = true,
                std::shared_ptr<MenuTextFitGroup> row = nullptr) {
  auto& text = object.addComponent<UiText>();
  text.size = box;
  text.fontSize = fontSize;
  text.color = colour;
  text.bold = bold;
  text.font = kLabelFont;
  // White labels lie on the bright pictures of the pills and the brick band: a rim of the darkest ink
  // keeps them at a readable contrast whatever lies behind.
  if (colour == kWhite) text.outline = kInk;
  object.addComponent<MenuTextFit>(fontSize, std::move(row));
  return text;
}

/// A one-line label of `width`, or a label in `box`.
UiText& label(Engine& engine, const char* name, GameObject& parent, Vec2 position, Vec2 box, float fontSize,
              Color colour, bool bold = true, std::shared_ptr<MenuTextFitGroup> row = nullptr) {
  GameObject& object = engine.createObject(name, &parent);
  object.setLocalPosition(position);
  return caption(object, box, fontSize, colour, bold, std::move(row));
}
UiText& label(Engine& engine, const char* name, GameObject& parent, Vec2 position, float width, float fontSize,
              Color colour, bool bold = true, std::shared_ptr<MenuTextFitGroup> row = nullptr) {
  return label(engine, name, parent, position, {width, fontSize * 1.5f}, fontSize, colour, bold, std::move(row));
}

GameObject& button(Engine& engine, const char* name, GameObject& parent, Vec2 position, Vec2 size, Sprite sprite,
                   std::function<void()> onClick) {
  UiImage& image = menuPicture(engine, name, parent, position, size, std::move(sprite));
  image.raycastTarget = true;
  image.gameObject().addComponent<UiButton>(std::move(onClick));
  return image.gameObject();
}

GameObject& iconButton(Engine& engine, const char* name, GameObject& parent, Vec2 position, float size,
                       const char* file, std::function<void()> onClick) {
  return button(engine, name, parent, position, {size, size}, menuSprite(file), std::move(onClick));
}

/// A caption button's label: in the caption area right of the button's icon, two lines high, so that
/// a long caption breaks rather than shrinks.
UiText& pillCaption(Engine& engine, GameObject& pill, const char* name, Vec2 pillSize, float fontSize) {
  const float scale = pillSize.x / kPillSize.x;
  return label(engine, name, pill, kCaptionOffset * scale, kCaptionBox * scale, fontSize, kWhite);
}

/// A group of no size at `anchor` of `parent`'s rectangle, for what keeps to that edge or corner.
GameObject& anchoredGroup(Engine& engine, const char* name, GameObject& parent, Vec2 anchor) {
  GameObject& object = group(engine, name, parent, {}, {});
  object.getComponent<UiPanel>()->anchor = anchor;
  return object;
}

/// A group as large as the canvas less the screen's safe-area insets, for what keeps to the screen's
/// edges but clear of a notch or the system's bars.
GameObject& safeArea(Engine& engine, const char* name, GameObject& parent) {
  GameObject& area = group(engine, name, parent, {}, kReference);
  area.addComponent<MenuFillCanvas>(true);
  return area;
}

void buildTopBar(Engine& engine, GameObject& menu, UI& ui) {
  // Three icons keep to each top corner of the safe area, at their design distances from the
  // reference's edges.
  GameObject& area = safeArea(engine, "TopBarArea", menu);
  GameObject& left = anchoredGroup(engine, "TopBarLeft", area, {0.0f, 1.0f});
  GameObject& right = anchoredGroup(engine, "TopBarRight", area, {1.0f, 1.0f});
  const float x0 = -2.5f * kIconPitch;
  const auto at = [&](int i) {
    const float x = x0 + kIconPitch * static_cast<float>(i);
    return Vec2{x + kReference.x * (i < 3 ? 0.5f : -0.5f), kTopBarY - kReference.y * 0.5f};
  };
  const auto side = [&](int i) -> GameObject& { return i < 3 ? left : right; };
  GameObject& sound = iconButton(engine, "SoundSwitch", side(0), at(0), kIconSize, "button_sound_on.png",
                                 [&ui] { ui.SoundMusic(true); });
  sound.addComponent<MenuSwitchPicture>(menuSprite("button_sound_on.png"), menuSprite("button_sound_off.png"),
                                        [] { return Playing::boolSOUND(); });
  ui.imgSOUND = sound.getComponent<UiImage>();
  GameObject& music = iconButton(engine, "MusicSwitch", side(1), at(1), kIconSize, "button_music_on.png",
                                 [&ui] { ui.SoundMusic(false); });
  music.addComponent<MenuSwitchPicture>(menuSprite("button_music_on.png"), menuSprite("button_music_off.png"),
                                        [] { return Playing::boolMUSIC(); });
  ui.imgMUSIC = music.getComponent<UiImage>();
  iconButton(engine, "Leaderboard", side(2), at(2), kIconSize, "button_leaderboard.png", [&ui] { ui.SettingRANK(); });
  iconButton(engine, "Share", side(3), at(3), kIconSize, "button_share.png", [&ui] { ui.SettingSHARE(); });
  iconButton(engine, "Community", side(4), at(4), kIconSize, "button_community.png", [&ui] { ui.groupFaceBook(); });
  iconButton(engine, "NetworkSettings", side(5), at(5), kIconSize, "button_wifi.png", [&ui] { ui.OpenSetting(); });
}

GameObject& panelFrame(Engine& engine, const char* name, GameObject& menu) {
  UiImage& frame = menuPicture(engine, name, menu, kPanelPos, kPanelSize, menuSprite("panel.png"));
  frame.raycastTarget = true;  // presses on the panel's empty parts stop at it
  return frame.gameObject();
}

void buildLevelChooser(Engine& engine, GameObject& menu, UI& ui) {
  GameObject& panel = panelFrame(engine, "OptionPanel", menu);
  ui.OptionPanel = &panel;
  ui.spriteOptionHARDON = menuSprite("level_slot.png");
  // The three names share one size, and so do the three lives texts.
  const auto names = std::make_shared<MenuTextFitGroup>();
  const auto lives = std::make_shared<MenuTextFitGroup>();
  for (int k = 0; k < 3; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    const std::string name = "Slot" + std::to_string(k);
    GameObject& slot = button(engine, name.c_str(), panel, {kSlotPitch * static_cast<float>(k - 1), kSlotY}, kSlotSize,
                              ui.spriteOptionHARDON, [&ui, k] { ui.SettingBUY(k); });
    ui.imgOptionHARD[i] = slot.getComponent<UiImage>();
    // At least 12 px on a 360 px wide phone (36 units), in the darkest ink, on the slot's bright colour.
    ui.txtoptionHARD[i] = &label(engine, "LevelName", slot, {0.0f, -18.0f}, kSlotSize.x - 24.0f, 36.0f, kInk, true, names);
    ui.txtoptionHEALTH[i] =
        &label(engine, "LevelLives", slot, {0.0f, -84.0f}, kSlotSize.x - 24.0f, 38.0f, kInk, true, lives);
  }
  // The band's title: the player's best score, in the first menu and after a run alike.
  ui.txtBestScore = &label(engine, "BestScore", panel, {0.0f, kBandY}, kBandTitleWidth, 52.0f, kWhite);
  ui.LEVEL = &iconButton(engine, "LEVEL", panel, {0.0f, kLevelArrowY}, kLevelArrowSize, "button_next.png",
                         [&ui] { ui.SelectLEVEL(); });
  ui.LEVEL->addComponent<MenuMirroredPicture>(menuSprite("button_next.png"), menuSprite("button_prev.png"));
  panel.setActive(false);
}

void buildPlayPanel(Engine& engine, GameObject& menu, UI& ui) {
  GameObject& panel = panelFrame(engine, "GameOverPanel", menu);
  ui.GameOverPanel = &panel;

  GameObject& play = button(engine, "PLAY", panel, {0.0f, kPlayY}, kPillSize, menuSprite("pill_play.png"),
                            [&ui] { ui.SettingPLAY(); });
  ui.PLAY = &play;
  ui.txtTAP = &pillCaption(engine, play, "TapCaption", kPillSize, 56.0f);
  ui.REPLAY = &iconButton(engine, "REPLAY", panel, {0.0f, kReplayY}, kReplaySize, "button_replay.png",
                          [&ui] { ui.SettingPLAY(); });
  ui.txtREPLAY = &label(engine, "ReplayCaption", *ui.REPLAY, {0.0f, -kReplaySize * 0.5f - 42.0f}, kPillSize.x, 48.0f, kInk);
  ui.REPLAY->setActive(false);

  // The band's title: the chosen level and the lives of its next run; left of it the way back to the
  // level chooser.
  iconButton(engine, "LevelBack", panel, {-kPanelSize.x * 0.5f + 95.0f, kBandY}, kCloseSize, "button_prev.png",
             [&ui] { ui.SettingLEVELS(); });
  ui.txtChosenLevel = &label(engine, "ChosenLevel", panel, {0.0f, kBandY}, kBandTitleWidth, 52.0f, kWhite);
  ui.txtChosenLives = &label(engine, "ChosenLives", panel, {0.0f, kBandY - 72.0f}, kBandTitleWidth, 40.0f, kInk);

  GameObject& skin = button(engine, "SkinButton", panel, {0.0f, kSkinY}, kPillSize * 0.9f, menuSprite("pill_skin.png"),
                            [&ui] { ui.SettingGame(); });
  ui.txtSkin = &pillCaption(engine, skin, "SkinCaption", kPillSize * 0.9f, 48.0f);

  GameObject& live = button(engine, "LIVE", panel, {0.0f, kLiveY}, kPillSize * 0.8f, menuSprite("pill_live.png"),
                            [&ui] { ui.SettingLIVE(); });
  ui.LIVE = &live;
  ui.txtLIVE = &pillCaption(engine, live, "LiveCaption", kPillSize * 0.8f, 44.0f);
  panel.setActive(false);
}

/// The hero's preview: the body, the wall of ten bricks in running bond (courses from the top: full
/// 0 and 1; half 2, full 3, half 4; full 5 and 6; half 7, full 8, half 9), two eyes and a mouth.
void buildPreview(Engine& engine, GameObject& panel, UI& ui) {
  GameObject& preview = group(engine, "Preview", panel, kPreviewPos, Vec2{0.72f, 0.72f} * kPreviewUnit);
  const auto units = [](float x, float y) { return Vec2{x * kPreviewUnit, y * kPreviewUnit}; };
  // First, so that it lies behind the parts: the glow behind the part being changed.
  ui.imgPartMarker = &menuPicture(engine, "PartMarker", preview, {}, units(0.72f, 0.72f), Sprite(), kMarker);

  UiImage& body = menuPicture(engine, "QuiboBODY", preview, {}, units(0.72f, 0.72f), heroSprite("body.png"));
  ui.QuiboBody = &body;
  ui.QuiboBODY = &body.gameObject();

  struct BrickPlace {
    float x, y;
    bool full;
  };
  constexpr std::array<BrickPlace, 10> kBricks = {{{-0.18f, 0.27f, true}, {0.18f, 0.27f, true},
                                                   {-0.27f, 0.09f, false}, {0.0f, 0.09f, true}, {0.27f, 0.09f, false},
                                                   {-0.18f, -0.09f, true}, {0.18f, -0.09f, true},
                                                   {-0.27f, -0.27f, false}, {0.0f, -0.27f, true}, {0.27f, -0.27f, false}}};
  for (std::size_t b = 0; b < kBricks.size(); ++b) {
    const BrickPlace& place = kBricks[b];
    const std::string name = "QuiboBrick" + std::to_string(b);
    UiImage& brick = menuPicture(engine, name.c_str(), preview, units(place.x, place.y),
                             place.full ? units(0.36f, 0.18f) : units(0.18f, 0.18f),
                             heroSprite(place.full ? "brick_full.png" : "brick_half.png"));
    ui.QuiboBrick[b] = &brick;
    ui.QuiboARRAY[b] = &brick.gameObject();
    brick.gameObject().setActive(false);  // the body look until a brick is selected
  }

  UiImage& eyeLeft = menuPicture(engine, "QuiboEyeL", preview, units(-0.16f, 0.05f), units(0.2f, 0.2f), heroSprite("eye.png"));
  UiImage& eyeRight = menuPicture(engine, "QuiboEyeR", preview, units(0.16f, 0.05f), units(0.2f, 0.2f), heroSprite("eye.png"));
  ui.QuiboEye = {&eyeLeft, &eyeRight};
  ui.QuiboEYE = {&eyeLeft.gameObject(), &eyeRight.gameObject()};
  UiImage& mouth = menuPicture(engine, "QuiboMOUTH", preview, units(0.0f, -0.14f), units(0.3f, 0.16f), heroSprite("mouth.png"));
  ui.QuiboMouth = &mouth;
  ui.QuiboMOUTH = &mouth.gameObject();
}

void buildCustomisation(Engine& engine, GameObject& menu, UI& ui) {
  GameObject& panel = panelFrame(engine, "SettingPanel", menu);
  ui.SettingPanel = &panel;
  iconButton(engine, "SkinButton", panel, {kPanelSize.x * 0.5f - 95.0f, kBandY}, kCloseSize, "button_close.png",
             [&ui] { ui.SettingGame(); });
  buildPreview(engine, panel, ui);
  const auto at = [](float i) { return Vec2{kToolPitch * i, kToolY}; };
  iconButton(engine, "PrevSprite", panel, at(-1.5f), kToolSize, "button_prev.png", [&ui] { ui.SettingNextPage(false); });
  iconButton(engine, "NextPart", panel, at(-0.5f), kToolSize, "button_part.png", [&ui] { ui.SettingNextWallOption(); });
  iconButton(engine, "NextColor", panel, at(0.5f), kToolSize, "button_colour.png", [&ui] { ui.SettingNextColor(); });
  iconButton(engine, "NextSprite", panel, at(1.5f), kToolSize, "button_next.png", [&ui] { ui.SettingNextPage(true); });
  panel.setActive(false);
}

void buildLifeAndRating(Engine& engine, GameObject& menu, UI& ui) {
  GameObject& ads = button(engine, "ADSButton", menu, kAdsPos, kAdsSize, menuSprite("pill_life.png"), [&ui] { ui.QuiboAds(); });
  ads.addComponent<MenuPulse>();
  ui.ADSButton = &ads;
  ui.txtAdsButton = &pillCaption(engine, ads, "AdsCaption", kAdsSize, 46.0f);
  ui.txtAdsView = &label(engine, "AdsViewCaption", ads, {0.0f, kAdsViewY}, kAdsSize.x, 38.0f, kWhite);
  ads.setActive(false);

  // "+1" or "+2" over the control when lives are earned; it stays on the menu when the control goes.
  // It floats over what lies there on purpose, so it is no fitted label.
  GameObject& pop = engine.createObject("LivesPop", &menu);
  pop.setLocalPosition(kAdsPos + Vec2{0.0f, 60.0f});
  auto& popText = pop.addComponent<UiText>();
  popText.size = {300.0f, 130.0f};
  popText.fontSize = 96.0f;
  popText.color = kYellow;
  popText.bold = true;
  popText.font = kLabelFont;
  pop.addComponent<MenuPop>();
  pop.setActive(false);
  ui.txtLivesPop = &popText;

  ui.VOTE = &iconButton(engine, "VOTE", menu, kVotePos, kVoteSize, "button_rate.png", [&ui] { ui.ReviewGame(); });
  ui.VOTE->setActive(false);
}

/// Where the network settings cannot be opened: "offline, the game plays on" on a shade over the
/// logo, for a few seconds after each press.
void buildOfflineNotice(Engine& engine, GameObject& menu, UI& ui) {
  UiImage& plate = menuPicture(engine, "OfflineNotice", menu, kLogoPos, kNoticeSize, Sprite(), kShade);
  label(engine, "OfflineCaption", plate.gameObject(), {}, kNoticeSize - Vec2{60.0f, 20.0f}, 44.0f, kWhite).text =
      JsonData::getChipByID("Offline");
  plate.gameObject().addComponent<MenuNotice>();
  plate.gameObject().setActive(false);
  ui.OfflineNotice = &plate.gameObject();
}

void buildCover(Engine& engine, GameObject& canvas, UI& ui) {
  // Larger than any screen, so that it hides everything whatever the window's shape.
  UiImage& cover = menuPicture(engine, "hidenGround", canvas, {}, {4000.0f, 4000.0f}, menuSprite("cover.png"));
  cover.raycastTarget = true;  // swallows presses while the run's scene is on its way
  menuPicture(engine, "CoverLogo", cover.gameObject(), {}, kLogoSize, menuSprite("logo.png")).preserveAspect = true;
  ui.hidenGround = &cover.gameObject();
  cover.gameObject().setActive(false);
}

/// The cover of a run held for a lost focus: a shade that takes every press, and the play picture with
/// "TAP TO PLAY"; a press on it lets the run go on.
void buildPauseCover(Engine& engine, GameObject& canvas, RunPause& pause) {
  UiImage& shade = menuPicture(engine, "PauseCover", canvas, {}, {4000.0f, 4000.0f}, Sprite(), kShade);
  shade.raycastTarget = true;
  RunPause* held = &pause;
  shade.gameObject().addComponent<UiButton>([held] { held->resume(); });
  menuPicture(engine, "PauseIcon", shade.gameObject(), {0.0f, 60.0f}, {kReplaySize, kReplaySize}, menuSprite("button_play.png"));
  label(engine, "PauseCaption", shade.gameObject(), {0.0f, -130.0f}, kPillSize.x, 64.0f, kWhite).text =
      JsonData::getChipByID("TAP TO PLAY");
  shade.gameObject().setActive(false);
  pause.cover = &shade.gameObject();
}

}  // namespace

UI& buildMenuContent(Engine& engine) {
  GameObject& uiObject = engine.createObject("UI");
  UI& ui = uiObject.addComponent<UI>();
  uiObject.addComponent<AudioSource>();
  RunPause& pause = uiObject.addComponent<RunPause>();
  ui.selectAudioClip = sound("select.wav");
  ui.tapAudioClip = sound("tap.wav");
  ui.playAudioClip = sound("play.wav");

  GameObject& canvasObject = engine.createObject("MenuCanvas");
  auto& canvas = canvasObject.addComponent<Canvas>();
  canvas.referenceResolution = kReference;
  canvas.sortingOrder = kCanvasOrder;
  canvasObject.addComponent<MenuCanvasFit>();

  // The run's running score: shown only while a run is on, under the top edge.
  GameObject& hud = group(engine, "HUD", canvasObject, {}, kReference);
  hud.addComponent<MenuFillCanvas>();
  UiImage& runPlate = menuPicture(engine, "CurrentScorePlate", safeArea(engine, "HudArea", hud), kRunScorePos - Vec2{0.0f, kReference.y * 0.5f},
                                  kScoreSize, menuSprite("score_plate.png"));
  runPlate.anchor = {0.5f, 1.0f};
  ui.txtCurrentScore = &label(engine, "CurrentScore", runPlate.gameObject(), kScoreCaptionOffset, kScoreCaptionBox, 56.0f, kYellow);
  runPlate.gameObject().addComponent<MenuPlateFollowsText>(&ui.txtCurrentScore->gameObject());
  hud.setActive(!Playing::boolStart());

  // Everything of the menus: shown only in menu mode, so that a control the menu re-activates (the
  // extra-life control's attention cycle) never shows during a run.
  GameObject& menu = group(engine, "Menu", canvasObject, {}, kReference);
  menu.addComponent<MenuFillCanvas>();
  menuPicture(engine, "Logo", menu, kLogoPos, kLogoSize, menuSprite("logo.png")).preserveAspect = true;
  buildTopBar(engine, menu, ui);
  // The plate shows while its label (the object that the menu shows after a run) does.
  UiImage& scorePlate = menuPicture(engine, "MyScorePlate", menu, kScorePos, kScoreSize, menuSprite("score_plate.png"));
  ui.txtScore = &label(engine, "MyScore", scorePlate.gameObject(), kScoreCaptionOffset, kScoreCaptionBox, 48.0f, kWhite);
  scorePlate.gameObject().addComponent<MenuPlateFollowsText>(&ui.txtScore->gameObject());
  ui.txtScore->gameObject().setActive(false);
  buildLevelChooser(engine, menu, ui);
  buildPlayPanel(engine, menu, ui);
  buildCustomisation(engine, menu, ui);
  buildLifeAndRating(engine, menu, ui);
  buildOfflineNotice(engine, menu, ui);
  menu.setActive(Playing::boolStart());

  buildCover(engine, canvasObject, ui);
  buildPauseCover(engine, canvasObject, pause);
  buildServiceCards(engine, canvasObject);  // over everything, in menus and runs alike

  // Last, so that it is drawn over the control it marks, cards included.
  auto& focus = canvasObject.addComponent<MenuFocus>();
  GameObject& ring = engine.createObject("FocusRing", &canvasObject);
  // A dark rim on both sides of the yellow band, so that the frame shows on light and dark pictures alike.
  for (const char* edge : {"TopRim", "BottomRim", "LeftRim", "RightRim"}) menuPicture(engine, edge, ring, {}, {}, Sprite(), kFocusRim);
  for (const char* edge : {"Top", "Bottom", "Left", "Right"}) menuPicture(engine, edge, ring, {}, {}, Sprite(), kFocusRing);
  ring.setActive(false);
  focus.ring = &ring;
  return ui;
}

}  // namespace quibo
