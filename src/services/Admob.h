#pragma once
// Advertisements: loads and shows interstitial and rewarded ads through the ad
// service, keeps the play time that makes an interstitial due at the end of a
// battle day, grants the pending reward of an ad watched to the end, animates
// the retry box while a rewarded ad reloads, and mutes the music while an ad
// is on screen.
#include <array>
#include <functional>
#include <string>

#include "core/Companions.h"
#include "platform/Component.h"
#include "platform/Services.h"

namespace kagura {

class GameController;

class Admob : public Component {
 public:
  void Start() override;
  // The retry box's connecting animation.
  void Update() override;

  void LoadInterstitialAd();
  void LoadRewardedAd();
  // Shows the interstitial, or runs the pending action at once when none can be shown.
  void InterstitialShow();
  // Shows only if an interstitial is loaded and showable.
  void ShowInterstitialAd();
  void RewardShow();
  // The retry box's Yes: reload a rewarded ad while the box animates.
  void RewardReloadFunk();
  void InterstitialClose();
  void RewardClose();
  void GiveReward();
  void AdmobPlayingFalse();
  // The retry box was closed by its Back button: the flow ends unpaid.
  void RetryBoxClosed();
  // A special-box flow of the battle is over: auto battle comes back as the player left it,
  // unless a story script holds the battle.
  void BattleRewardFlowEnd();
  // The end of a battle day: shows a due interstitial first, then runs the action.
  void InterstitialGate(std::function<void()> action);
  // Called once per frame by the hub and the battle.
  void InterstitialTimeCountUp();

  bool InterstitialLoded = false;
  bool RewardedAdLoaded = false;
  float InterstitialTimeCount = 0.f;
  float InterstitialShowTime = 300.f;
  bool InterstitialTimeCountEnable = false;
  std::function<void()> InterstitialAction;
  std::function<void()> RewardAction;
  // What to undo when the pending reward flow ends without its reward (closed
  // before the end, failed to show, the retry given up); run once, then cleared.
  std::function<void()> RewardMissedAction;
  bool RewardWatchTillTheEnd = false;
  int RewardType = 0;
  bool RewardConecting = false;
  float RewardConectionTimeCount = 0.f;
  int RewardConectionCount = 0;
  bool ComeBackNotReloadAd = false;
  bool AdmobPlaying = false;
  // The retry question, then the message of a reload that failed.
  std::array<std::string, 2> RewardFailTx;
  std::array<std::string, 5> RewardConectionTx;

  // Ad units (configuration values supplied with the app).
  std::string InterstitialUnitId = "ca-app-pub-0000000000000000/0000000001";
  std::string RewardedUnitId = "ca-app-pub-0000000000000000/0000000002";
  std::string TestInterstitialUnitId = "ca-app-pub-3940256099942544/1033173712";
  std::string TestRewardedUnitId = "ca-app-pub-3940256099942544/5224354917";

 private:
  using Kind = AdService::Kind;
  AdService& ads() const;
  GameController* controller() const;
  void SubscribeAdEvents();
  void OnAdLoaded(Kind kind, bool loaded);
  void OnAdClosed(Kind kind);
  void OnAdFailedToShow(Kind kind);
  void RewardFailed();
  void RewardMissed();
  void RetryBoxStep();
  void RetryBoxDecide();
  // Back to the chosen battle speed in battle, to normal time elsewhere.
  void RestoreTimeScale();
  void SetMusicVolume(float volume);
  void RestoreMusicVolume();
  void PlayHubEffect(int index);
  Routine CallLater(float seconds, void (Admob::*call)());
  Routine InterstitialReload();

  Ref<GameController> GameControllerScript;
  bool TestAdId = false;
};

// What the run controller's AdmobScript holds.
template <>
struct CompanionClass<Companion::AdService> {
  using type = Admob;
};

}  // namespace kagura
