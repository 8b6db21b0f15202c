#include "menus/ui.h"

#include <string>

#include "gameplay/run_start.h"
#include "localisation/json_data.h"
#include "menus/level_table.h"
#include "menus/replace_all.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/io/preference_store.h"
#include "platform/media/ui_image.h"
#include "platform/media/ui_text.h"
#include "platform/platform_context.h"
#include "services/sound_manager.h"
#include "state/playing.h"
#include "state/preference_keys.h"

namespace quibo {

namespace {

constexpr float kSwitchOffAlpha = 0.268f;
constexpr float kRunStartDelay = 2.23f;
constexpr const char* kBuiltInFont = "Arial.ttf";

}  // namespace

SoundManager* UI::hub() { return SoundManager::Instance(); }

void UI::playClip(const AudioClip& clip) {
  if (!Playing::boolSOUND()) return;
  if (auto* source = gameObject().getComponent<AudioSource>()) source->playOneShot(clip);
}

void UI::enabled() {
  // The scene came up after a lost run: nothing scheduled by an earlier instance may run here.
  const GAME_STATE state = Playing::mainState();
  if (state == GAME_STATE::GAME_RESTART || state == GAME_STATE::GAME_RESET) cancelInvoke();
}

void UI::disabled() {
  // Also writes the keys that are set without a flush of their own: the best score, the chosen level.
  platform().preferences().flush();
}

void UI::started() {
  showSwitches();
  translateLabels();
  keepLevelWindowInRange();
  fillLevelSlots();
  showChosenLevel();
  if (Playing::boolInit()) {
    setUpFirstMenu();
  } else {
    setUpMenuAfterRunOrRun();
  }
  scheduleAttention();
}

void UI::showSwitches() {
  colorTMP = imgSOUND->color;
  if (!Playing::boolSOUND()) {
    colorTMP.a = kSwitchOffAlpha;
    imgSOUND->color = colorTMP;
  }
  if (!Playing::boolMUSIC()) {
    colorTMP.a = kSwitchOffAlpha;
    imgMUSIC->color = colorTMP;
  }
}

void UI::translateLabels() {
  for (std::size_t level = 0; level < LEVELTXT.size(); ++level) {
    LEVELTXT[level] = JsonData::getChipByID(kLevelNameKeys[level]);
  }
  txtscore = JsonData::getChipByID("MY SCORE: ");
  txtcurrent = JsonData::getChipByID("Score: ");
  txtScore->text = txtscore + std::to_string(Playing::myScore());
  txtBestScore->text = JsonData::getChipByID("BEST: ") + std::to_string(Playing::bestScore());
  txtSkin->text = JsonData::getChipByID("Select Skin");
  txtTAP->text = JsonData::getChipByID("TAP TO PLAY");
  txtLIVE->text = JsonData::getChipByID("LIVE");
  txtCurrentScore->text.clear();
  txtHealth = JsonData::getChipByID("Health");
  txtREPLAY->text = txtTAP->text;
  txtLivesPop->text.clear();
  if (Playing::boolInit()) {
    txtAdsButton->text = txtHealth;
    txtAdsView->text.clear();
  } else {
    txtAdsButton->text = replaceAll(JsonData::getChipByID("Health"), "+1", "++");
    txtAdsView->text = JsonData::getChipByID("View Ads");
  }
  if (JsonData::getFont()) {
    for (UiText* label : {txtScore, txtTAP, txtCurrentScore}) label->font = kBuiltInFont;
    for (UiText* label : txtoptionHARD) label->font = kBuiltInFont;
  }
}

void UI::keepLevelWindowInRange() {
  // A window stored outside 0..4 (an earlier version, a hand-edited store) is brought into range
  // before the slots show it, and at the last window the arrow starts backwards, so that no press
  // ever moves the window past the seven levels.
  if (Playing::levelPLAY() < 0 || Playing::levelPLAY() > kLastWindow) {
    Playing::levelPLAY(Playing::levelPLAY() < 0 ? 0 : kLastWindow);
    platform().preferences().setInt(prefkeys::kLevel, Playing::levelPLAY());
  }
  if (Playing::levelPLAY() >= kLastWindow) {
    boolLevel = false;
    LEVEL->setLocalScale({-1.0f, 1.0f});
  }
}

void UI::setUpFirstMenu() {
  OptionPanel->setActive(true);
  LIVE->setActive(false);
  Playing::boolInit(false);
  boolGift = true;
  ADSButton->setActive(true);
}

void UI::setUpMenuAfterRunOrRun() {
  if (Playing::boolStart()) {
    OptionPanel->setActive(true);
    // The hub is asked only when an advertisement could be fetched at all.
    if (InternetStatus() && hub() && hub()->HandleRewardedAdisOK()) {
      boolHandleRewardedAdisOK = true;
      ADSButton->setActive(true);
    }
    REPLAY->setActive(true);
    txtScore->gameObject().setActive(true);
    VOTE->setActive(true);
    PLAY->setActive(false);
    LIVE->setActive(false);
  } else {
    LIVE->setActive(false);
  }
  // intGamePlays was raised just before the run's scene loaded, so this runs as a run begins and
  // again when the menu returns after it.
  if (!hub()) return;
  if (Playing::intGamePlays() == 1) {
    hub()->OnApplicationReview();
  } else if (Playing::intGamePlays() > 2) {
    hub()->forceUserWatchAd();
  }
}

void UI::physicsTick() {
  if (Playing::boolScore()) {
    // The only work of a run: the label is rebuilt once per point, not once per tick.
    txtCurrentScore->text = txtcurrent + std::to_string(Playing::myScore());
    Playing::boolScore(false);
  }
  if (!Playing::boolStart()) return;
  if (boolWaitPress) return;
  collectEarnedLives();
  blinkSelectedPart();
}

void UI::SettingPLAY() {
  if (boolWaitPress) return;
  playClip(playAudioClip);
  Playing::myScore(0);
  Playing::intHealth(intHealth + levelLives(Playing::runningLevelPLAY()));
  cancelInvoke();  // ends the attention cycle of the extra-life control
  hidenGround->setActive(true);
  boolWaitPress = true;
  invoke(&UI::PLAYGAME, kRunStartDelay);
}

bool UI::pressPlay() {
  if (!Playing::boolStart() || boolWaitPress) return false;
  SettingPLAY();
  return true;
}

void UI::PLAYGAME() {
  Playing::boolStart(false);
  Playing::mainState(GAME_STATE::GAME_PLAY);
  Playing::boolBOOM(false);
  Playing::intGamePlays(Playing::intGamePlays() + 1);
  engine().loadScene("Main");  // the new scene's UI comes up in the run situation
}

void UI::SettingGame() {
  if (boolWaitPress || !Playing::boolStart()) return;
  playClip(tapAudioClip);
  if (boolSetting) {
    boolSetting = false;
    GameOverPanel->setActive(false);
    SettingPanel->setActive(true);
    LoadSKIN();
  } else {
    boolSetting = true;
    GameOverPanel->setActive(true);
    SettingPanel->setActive(false);
    LIVE->setActive(false);
  }
}

void UI::SoundMusic(bool boolSound) {
  if (boolWaitPress) return;
  playClip(tapAudioClip);  // judged by the sound switch before it changes
  colorTMP = imgSOUND->color;
  const bool on = boolSound ? Playing::boolSOUND() : Playing::boolMUSIC();
  const bool now = !on;
  if (boolSound) {
    Playing::boolSOUND(now);
  } else {
    Playing::boolMUSIC(now);
  }
  colorTMP.a = now ? 1.0f : kSwitchOffAlpha;
  platform().preferences().setInt(boolSound ? prefkeys::kSound : prefkeys::kMusic, now ? 1 : 0);
  platform().preferences().flush();
  (boolSound ? imgSOUND : imgMUSIC)->color = colorTMP;
}

}  // namespace quibo
