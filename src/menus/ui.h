#pragma once

#include <array>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/task.h"
#include "platform/media/audio.h"
#include "platform/media/sprite.h"
#include "state/singleton.h"

namespace quibo {

class GameObject;
class SoundManager;
class UiImage;
class UiText;

/// The menu controller of the main scene: the first menu, the menu after a run and the running score
/// of a run, and every handler that the menu's controls call. One instance lives for one load of the
/// main scene; what must outlive it is kept in Playing.
///
/// Lifecycle: `created` registers the instance (Singleton); `enabled` drops pending timed calls when
/// the scene comes up after a lost run; `started` sets the screen up for the situation the scene was
/// loaded for (first menu, menu after a run, or run); `physicsTick` shows a new score, collects lives
/// earned through advertisements and blinks the selected part of the hero's preview; `disabled`
/// flushes the preference store.
///
/// Every scene reference below is set by the scene builder before the component comes to life; the
/// component relies on them and tests none. Its object carries the AudioSource that plays its clips.
class UI : public Singleton<UI> {
 public:
  // Scene references, in the order of the menu's description.
  UiImage* imgSOUND = nullptr;   // sound-effects switch; alpha 0.268 while off
  UiImage* imgMUSIC = nullptr;   // music switch; likewise
  AudioClip selectAudioClip;     // customisation arrows and part selector
  AudioClip tapAudioClip;        // most other controls
  AudioClip playAudioClip;       // the play control
  UiImage* QuiboBody = nullptr;  // preview of the hero's body
  UiImage* QuiboMouth = nullptr;
  std::array<UiImage*, 2> QuiboEye{};     // left, right
  std::array<UiImage*, 10> QuiboBrick{};  // bricks 0 to 9
  std::array<UiImage*, 3> imgOptionHARD{};  // pictures of the three level slots
  UiText* txtScore = nullptr;         // "MY SCORE: " and the last run's score
  UiText* txtSkin = nullptr;          // caption of the customisation control
  UiText* txtLIVE = nullptr;
  UiText* txtTAP = nullptr;           // caption of the play control
  UiText* txtCurrentScore = nullptr;  // running score during a run
  UiText* txtAdsButton = nullptr;     // first caption of the extra-life control
  UiText* txtAdsView = nullptr;       // second caption of the extra-life control
  std::array<UiText*, 3> txtoptionHARD{};    // level names of the three slots
  std::array<UiText*, 3> txtoptionHEALTH{};  // lives texts of the three slots
  GameObject* QuiboBODY = nullptr;  // preview body object, blinked while selected
  GameObject* QuiboMOUTH = nullptr;
  GameObject* PLAY = nullptr;       // play control as the scene first shows it
  GameObject* REPLAY = nullptr;     // play control after a run
  GameObject* VOTE = nullptr;       // rating control
  GameObject* LIVE = nullptr;       // hidden in every situation
  GameObject* LEVEL = nullptr;      // arrow that scrolls the level slots
  GameObject* OptionPanel = nullptr;    // the level chooser
  GameObject* GameOverPanel = nullptr;  // the play panel
  GameObject* SettingPanel = nullptr;   // the customisation panel
  GameObject* ADSButton = nullptr;      // the extra-life control
  GameObject* hidenGround = nullptr;    // cover from the press of play until the run's scene loads
  std::array<GameObject*, 10> QuiboARRAY{};  // preview brick objects
  std::array<GameObject*, 2> QuiboEYE{};     // preview eye objects
  Sprite spriteOptionHARDON;                 // picture of a level slot
  // The menu's own additions.
  UiText* txtChosenLevel = nullptr;  // the play panel's title: the chosen level's name
  UiText* txtChosenLives = nullptr;  // and its lives text, as its slot shows it
  UiText* txtREPLAY = nullptr;       // caption of the replay control
  UiText* txtLivesPop = nullptr;     // "+1" or "+2" when lives are earned; its object pops when activated
  UiImage* imgPartMarker = nullptr;  // the customisation preview's marker behind the selected part
  UiText* txtBestScore = nullptr;    // the level chooser's title: translated "BEST: " and the best score
  GameObject* OfflineNotice = nullptr;  // says that the device is offline, where no settings screen opens

  void enabled() override;
  void started() override;
  void physicsTick() override;
  /// Escape (or a phone's back key) leaves the open panel, or quits from the level chooser.
  void frameTick() override;
  /// How many presses of the back key would go back before the next one leaves the game: 1 for a
  /// service card over the game, plus 1 for the play panel or 2 for the customisation panel.
  int backDepth() const;
  void disabled() override;

  // Handlers, one per control.
  /// Starts a run (play and replay controls): the run's lives are fixed now, the scene loads 2.23 s later.
  void SettingPLAY();
  /// Switches between the play panel and the customisation panel (menus only).
  void SettingGame();
  /// Toggles the sound effects (true) or the music (false) and stores the switch.
  void SoundMusic(bool boolSound);
  /// Goes back from the play panel (or the customisation panel) to the level chooser (menus only).
  void SettingLEVELS();
  /// Moves the window of three level slots by one level (the `LEVEL` arrow).
  void SelectLEVEL();
  /// Chooses the level shown in slot `option` (0 to 2), with the tap sound.
  void SettingBUY(int option);
  /// The same without a sound, and also after the play control was pressed.
  void SelectBUY(int option);
  /// Steps the selected part's sprite: forward (true) or back (false).
  void SettingNextPage(bool boolNext);
  /// Selects the next part to edit: body, bricks 0 to 9, left eye, right eye, mouth, body.
  void SettingNextWallOption();
  /// Steps the selected part's tint.
  void SettingNextColor();
  /// The extra-life control: a free life on the first menu, an advertisement after a run.
  void QuiboAds();
  /// The `LIVE` control: only its sound.
  void SettingLIVE();
  /// Shares a screenshot of the screen with a short invitation.
  void SettingSHARE();
  /// Captures the screen and shares it with `text` as the chooser's title.
  void ShareScreenshotWithText(const std::string& text);
  /// Rates the game: the in-app review when it can launch, else the store's page of the game.
  void ReviewGame();
  /// Opens the community page, Playing::facebook.
  void groupFaceBook();
  /// Shows the leaderboard when the player is signed in; otherwise nothing.
  void SettingRANK();
  /// Opens the Wi-Fi settings when the device has no network connection.
  void OpenSetting();
  /// Opens the Wi-Fi settings; a failure is ignored. A platform without that screen (a browser page)
  /// shows a short notice instead: the device is offline and the game plays on.
  void setWifiEnabled();
  /// Whether the device has any network connection.
  static bool InternetStatus();

  /// For automation (--bot, an attract mode): presses the play control of the menu that is up, as
  /// a player would. False, and nothing happens, when the scene is not in menu mode or play has
  /// already been pressed.
  bool pressPlay();

 private:
  // The start-up work, in its order.
  void showSwitches();
  void translateLabels();
  void keepLevelWindowInRange();
  void setUpFirstMenu();
  void setUpMenuAfterRunOrRun();

  /// Timed call of SettingPLAY: starts the run and reloads the main scene.
  void PLAYGAME();
  /// Timed call: one step of the extra-life control's attention cycle.
  void pressAds();
  void scheduleAttention();
  /// Whether a press of the extra-life control can give what it offers now: the first menu's gift,
  /// or after a run an advertisement that the hub holds while the device is online.
  bool offerCanBeKept();
  /// Collects at most one reward flag of the hub per tick.
  void collectEarnedLives();

  void SetLEVEL(int inlevel, int index);
  /// The lives text of a level: translated "Health" with the level table's number.
  std::string livesText(int level) const;
  void showChosenLevel();
  /// Feedback for `added` lives just earned: the "+1" or "+2" pop.
  void showEarnedLives(int added);
  void fillLevelSlots();
  void chooseLevel(int level);

  int NextColor(int intColor);
  void LoadSKIN();
  void blinkSelectedPart();
  /// Moves the marker behind the part being changed.
  void markSelectedPart();
  GameObject* selectedPartObject() const;
  UiImage* previewImageOf(int wallSelect) const;
  void showBricks(bool shown);

  Task delayedShare(std::string screenShotPath, std::string text);

  /// Plays `clip` once on the component's audio source while the sound switch is on.
  void playClip(const AudioClip& clip);
  static SoundManager* hub();

  bool boolPressAds = false;
  bool boolHandleRewardedAdisOK = false;
  bool boolLevel = true;
  bool boolWaitPress = false;
  bool boolSetting = true;
  bool boolGift = false;
  int intHealth = 0;
  int countSettingSelect = 0;
  int indexTMP = 0;
  std::array<std::string, 7> LEVELTXT{};
  Color colorTMP{0.0f, 0.0f, 0.0f, 0.0f};
  Color transColor{0.0f, 0.0f, 0.0f, 0.0f};
  std::string shareSubject;
  std::string shareMessage;
  std::string txtscore;
  std::string txtcurrent;
  std::string screenshotName;
  std::string txtHealth;
};

}  // namespace quibo
