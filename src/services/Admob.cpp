/*
 * Runs the interstitial and rewarded ad flows between the game and the ad service. The service's
 * events set the loaded flags and end a shown ad, which brings back time and music, starts a
 * reload and runs what was stored for that moment. Interstitials wait for a count of seconds, and
 * the caller's action runs at once when none is due. A rewarded ad pays out only if the service
 * reported it watched to the end; otherwise the stored undo runs. With no rewarded ad loaded, the
 * controller is asked for its retry box, whose wait Update drives.
 */
#include "services/Admob.h"

#include <cmath>

#include "core/GameController.h"
#include "core/SaveJson.h"
#include "core/SceneLinks.h"
#include "platform/AudioSource.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/SoundManager.h"

namespace kagura {

namespace {

void Run(const std::function<void()>& action) {
  // A copy: the action may start a flow that replaces the pending one.
  auto call = action;
  if (call) call();
}

}  // namespace

AdService& Admob::ads() const { return *world().services.ads; }

GameController* Admob::controller() const { return GameControllerScript.lock().get(); }

void Admob::Start() {
  ads().Initialize();
  auto* o = world().FindWithTag("GameController");
  GameControllerScript = RefTo(o ? o->GetComponent<GameController>() : nullptr);
  // The first count has a head start of 240 seconds, while the one after a shown interstitial
  // begins at 0.
  InterstitialTimeCount = 240.f;
  // Subscribed before the first loads, so that an event raised during a load finds its handler.
  SubscribeAdEvents();
  LoadInterstitialAd();
  LoadRewardedAd();
  RewardFailTx = {"広告の取得に失敗しました。\n再取得しますか？",
                  "取得に失敗しました。\nしばらく時間を置いてからもう一度お試しください。"};
  RewardConectionTx = {"通信中", "通信中、", "通信中、、", "通信中、、、", "通信中、、、、"};
}

// The stand-in raises its events inside the frame, so they are handled at once.
void Admob::SubscribeAdEvents() {
  // The service keeps these callbacks, so they hold a handle that is checked at each event and do
  // nothing once this object is gone.
  Ref<Admob> self = RefTo(this);
  AdService& s = ads();
  s.onLoaded = [self](Kind k) {
    if (auto a = self.lock()) a->OnAdLoaded(k, true);
  };
  s.onFailedToLoad = [self](Kind k) {
    if (auto a = self.lock()) a->OnAdLoaded(k, false);
  };
  s.onClosed = [self](Kind k) {
    if (auto a = self.lock()) a->OnAdClosed(k);
  };
  s.onFailedToShow = [self](Kind k) {
    if (auto a = self.lock()) a->OnAdFailedToShow(k);
  };
  s.onClicked = [](Kind) {};
}

void Admob::OnAdLoaded(Kind kind, bool loaded) {
  (kind == Kind::Interstitial ? InterstitialLoded : RewardedAdLoaded) = loaded;
}

void Admob::LoadInterstitialAd() {
  const std::string& unit = TestAdId ? TestInterstitialUnitId : InterstitialUnitId;
  ads().Destroy(Kind::Interstitial);
  // Cleared before the load starts: a loaded event raised within Load would otherwise be
  // overwritten.
  InterstitialLoded = false;
  ads().Load(Kind::Interstitial, unit);
}

void Admob::LoadRewardedAd() {
  const std::string& unit = TestAdId ? TestRewardedUnitId : RewardedUnitId;
  ads().Destroy(Kind::Rewarded);
  RewardedAdLoaded = false;
  ads().Load(Kind::Rewarded, unit);
}

void Admob::InterstitialTimeCountUp() {
  // Unscaled frame time: the scaled time over the time scale is 0 / 0 while
  // the settings panel stops the clock.
  if (InterstitialTimeCountEnable) InterstitialTimeCount += world().time.unscaledDeltaTime;
}

void Admob::InterstitialGate(std::function<void()> action) {
  // 1. A broken counter counts as freshly started.
  if (std::isnan(InterstitialTimeCount)) InterstitialTimeCount = 240.f;
  // 2. A due interstitial runs the action once it is over.
  if (InterstitialTimeCount > InterstitialShowTime) {
    InterstitialAction = action;
    if (InterstitialLoded) {
      InterstitialTimeCountEnable = false;
      InterstitialShow();
      return;
    }
    LoadInterstitialAd();
    // With no ad at hand the count falls back to 180, not to 0, so the next attempt comes sooner
    // than after a shown ad.
    InterstitialTimeCount = 180.f;
  }
  // 3. Nothing to show: on with the day.
  Run(action);
}

void Admob::ShowInterstitialAd() {
  if (InterstitialLoded && ads().CanShow(Kind::Interstitial)) ads().Show(Kind::Interstitial);
}

void Admob::InterstitialShow() {
  // Loaded is not enough, since the service may still decline to show the ad. The stored action
  // then runs straight away and a fresh ad is requested.
  if (!InterstitialLoded || !ads().CanShow(Kind::Interstitial)) {
    Run(InterstitialAction);
    LoadInterstitialAd();
    return;
  }
  ComeBackNotReloadAd = true;
  SetMusicVolume(0.f);
  AdmobPlaying = true;
  ShowInterstitialAd();
}

void Admob::OnAdClosed(Kind kind) {
  // Time comes back before the stored action runs, so a time scale set by that action is kept.
  RestoreTimeScale();
  if (kind == Kind::Interstitial)
    InterstitialClose();
  else
    RewardClose();
}

// A failed interstitial ends like a closed one, so the action waiting behind it still runs. A
// failed rewarded ad takes its own path, which pays nothing and runs the undo.
void Admob::OnAdFailedToShow(Kind kind) {
  if (kind == Kind::Rewarded) {
    RewardFailed();
    return;
  }
  RestoreTimeScale();
  InterstitialClose();
}

void Admob::InterstitialClose() {
  InterstitialLoded = false;
  ads().Destroy(Kind::Interstitial);
  RestoreMusicVolume();
  Run(InterstitialAction);
  AdmobPlaying = false;
  InterstitialTimeCountEnable = true;
  InterstitialTimeCount = 0.f;
  StartCoroutine(&Admob::InterstitialReload);
}

Routine Admob::InterstitialReload() {
  co_await Wait{1.5f};
  ComeBackNotReloadAd = false;
  LoadInterstitialAd();
}

void Admob::RewardShow() {
  if (!RewardedAdLoaded) {
    if (auto* gc = controller()) gc->AdReBoxAppear();
    return;
  }
  InterstitialTimeCountEnable = false;
  if (!ads().CanShow(Kind::Rewarded)) {
    // A stale ad is replaced silently; the button can be pressed again.
    LoadRewardedAd();
    RewardMissed();
    return;
  }
  ComeBackNotReloadAd = true;
  SetMusicVolume(0.f);
  AdmobPlaying = true;
  Ref<Admob> self = RefTo(this);
  ads().Show(Kind::Rewarded, [self] {
    if (auto a = self.lock()) a->RewardWatchTillTheEnd = true;
  });
  RewardedAdLoaded = false;
}

void Admob::RewardClose() {
  // The order of the two delays matters: GiveReward reads RewardWatchTillTheEnd after 0.5 seconds,
  // and AdmobPlayingFalse clears it after 1.5. Were the second to come first, a fully watched ad
  // would count as missed.
  StartCoroutine(&Admob::CallLater, 0.5f, &Admob::GiveReward);
  LoadRewardedAd();
  RestoreMusicVolume();
  StartCoroutine(&Admob::CallLater, 1.5f, &Admob::AdmobPlayingFalse);
  InterstitialTimeCountEnable = true;
  BattleRewardFlowEnd();
}

void Admob::RewardFailed() {
  RestoreTimeScale();
  RestoreMusicVolume();
  LoadRewardedAd();
  // Nothing is on screen any more, so a resume may reload again.
  AdmobPlayingFalse();
  BattleRewardFlowEnd();
  RewardMissed();
}

void Admob::RewardMissed() {
  // Taken out and cleared before the call, so the undo runs at most once and may itself store a
  // new one.
  auto undo = std::move(RewardMissedAction);
  RewardMissedAction = nullptr;
  if (undo) undo();
}

void Admob::RetryBoxClosed() {
  // While a reload is still counting, closing the box is part of going on to the ad and must not
  // trigger the undo.
  if (!RewardConecting) RewardMissed();
}

void Admob::BattleRewardFlowEnd() {
  if (RewardType != 1) return;
  // Reset at once, so a second end of the same flow does not resume the battle again.
  RewardType = 0;
  GameController* gc = controller();
  RunningBattle* battle = gc ? gc->BattleInProgress() : nullptr;
  // A story script keeps the heroes' hands off the battle.
  if (battle && !battle->HeldByStory()) battle->ResumeAutoBattle();
}

Routine Admob::CallLater(float seconds, void (Admob::*call)()) {
  co_await Wait{seconds};
  (this->*call)();
}

void Admob::GiveReward() {
  if (!RewardWatchTillTheEnd) {
    RewardMissed();
    return;
  }
  RewardMissedAction = nullptr;
  Run(RewardAction);
  PlayHubEffect(4);
  RewardWatchTillTheEnd = false;
}

void Admob::AdmobPlayingFalse() {
  AdmobPlaying = false;
  RewardWatchTillTheEnd = false;
  ComeBackNotReloadAd = false;
}

void Admob::RewardReloadFunk() {
  GameController* gc = controller();
  if (!gc) return;
  SetShown(gc->RewardYesButton, false);
  SetShown(gc->RewardBackButton, false);
  RewardConectionTimeCount = 0.f;
  RewardConectionCount = 0;
  RewardConecting = true;
  SetText(gc->AdReTx, RewardConectionTx[0]);
  LoadRewardedAd();
}

void Admob::Update() {
  if (RewardConecting) RetryBoxStep();
}

void Admob::RetryBoxStep() {
  // Scaled time, so the wait stands still while the time scale is 0. Each step takes just over a
  // second, and the eighth one decides, even if the ad arrived earlier. The five texts repeat:
  // steps 1 to 8 show entries 1, 2, 3, 4, 0, 1, 2, 3.
  RewardConectionTimeCount += world().time.deltaTime;
  if (RewardConectionTimeCount <= 1.f) return;
  ++RewardConectionCount;
  if (auto* gc = controller()) SetText(gc->AdReTx, RewardConectionTx[size_t(RewardConectionCount % 5)]);
  RewardConectionTimeCount = 0.f;
  if (RewardConectionCount >= 8) RetryBoxDecide();
}

void Admob::RetryBoxDecide() {
  GameController* gc = controller();
  if (RewardedAdLoaded) {
    // Closed while still connecting, so the flow goes on to the ad rather than ending.
    if (gc) gc->ReviewAdPanelVanish();
    RewardConecting = false;
    RewardShow();
    return;
  }
  RewardConecting = false;
  if (!gc) return;
  // Only the way back is offered after a failed retry; the yes button stays hidden.
  SetShown(gc->RewardBackButton, true);
  SetText(gc->AdReTx, RewardFailTx[1]);
}

void Admob::RestoreTimeScale() {
  if (GameController* gc = controller())
    gc->GiveTimeBack();
  else
    world().time.timeScale = 1.f;
}

void Admob::SetMusicVolume(float volume) {
  GameController* gc = controller();
  auto sm = gc ? gc->SoundManagerScript.lock() : nullptr;
  if (auto music = sm ? sm->BGMAudioSource.lock() : nullptr) music->SetVolume(volume);
}

void Admob::RestoreMusicVolume() {
  GameController* gc = controller();
  auto s = gc ? gc->SaveJsonScript.lock() : nullptr;
  float volume = 1.f;
  // The saved volume is a percentage, so 70 becomes 0.7; with no save or an empty list the music
  // returns at full volume.
  if (s && !s->SaveDataClass.AudioVol.empty()) volume = float(s->SaveDataClass.AudioVol[0]) / 100.f;
  SetMusicVolume(volume);
}

void Admob::PlayHubEffect(int index) {
  GameController* gc = controller();
  if (auto sm = gc ? gc->SoundManagerScript.lock() : nullptr)
    sm->SEAudioOneShot(SoundManager::At(sm->SEMapAudioClip, index));
}

}  // namespace kagura
