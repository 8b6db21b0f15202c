// The extra-life control of UI: a free life on the first menu, an advertisement for lives after a
// run, its attention cycle, and the collection of the lives that the hub's advertising events owe.
#include "menus/ui.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/platform_context.h"
#include "services/sound_manager.h"
#include "state/playing.h"

namespace quibo {

namespace {

// The cycle's delay: 3.68 + 1.268 × r seconds, r uniform in [0, 9): 3.68 s to 13.824 s.
constexpr float kAttentionBase = 3.68f;
constexpr float kAttentionStep = 1.268f;
constexpr int kAttentionDraws = 9;

}  // namespace

void UI::scheduleAttention() {
  const int r = platform().random().range(0, kAttentionDraws);
  invoke(&UI::pressAds, kAttentionBase + kAttentionStep * static_cast<float>(r));
}

bool UI::offerCanBeKept() {
  if (boolGift) return true;
  // After a run the hub is asked again at every step: an advertisement that loaded since the menu came
  // up is offered now, one that failed or went offline is no longer shown.
  if (!Playing::boolStart() || boolWaitPress || !InternetStatus()) return false;
  SoundManager* h = hub();
  return h && h->HandleRewardedAdisOK();
}

void UI::pressAds() {
  if (boolPressAds) return;  // pressed: the cycle ends here
  // The control is shown only while pressing it can keep its promise; a step without an offer hides
  // it and waits for the next.
  const bool offer = offerCanBeKept();
  if (!boolGift) boolHandleRewardedAdisOK = offer;
  // Re-activating restarts whatever the control shows when it becomes active.
  ADSButton->setActive(false);
  ADSButton->setActive(offer);
  scheduleAttention();
}

void UI::QuiboAds() {
  boolPressAds = true;
  if (boolGift) {
    // Also after play was pressed; the run's lives were fixed at that press, though.
    const int before = intHealth;
    intHealth = 1;
    ADSButton->setActive(false);
    showEarnedLives(intHealth - before);
    return;
  }
  if (boolWaitPress) return;
  if (!offerCanBeKept()) {
    // Nothing could be shown any more: the press changes nothing, and the cycle may offer it again.
    boolPressAds = false;
    boolHandleRewardedAdisOK = false;
    ADSButton->setActive(false);
    return;
  }
  Playing::intGamePlays(0);
  if (SoundManager* h = hub()) h->UserChoseToWatchAd();
  boolHandleRewardedAdisOK = false;
  ADSButton->setActive(false);
}

void UI::SettingLIVE() {
  if (boolWaitPress) return;
  playClip(tapAudioClip);
}

void UI::collectEarnedLives() {
  // While an offer is open the flags wait; they are collected after the press.
  if (boolHandleRewardedAdisOK) return;
  SoundManager* h = hub();
  if (!h) return;
  // The advertising service may set the flags from its own thread: take each with one exchange.
  if (h->get2Health.exchange(false)) {
    intHealth += 2;
    showEarnedLives(2);
  } else if (h->get1Health.exchange(false)) {
    intHealth += 1;
    showEarnedLives(1);
  }
}

}  // namespace quibo
