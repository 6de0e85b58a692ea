#pragma once
// Advertisements: loads and shows interstitial and rewarded ads through the ad
// service, and tells the rest of the game whether one is ready.
#include "platform/Component.h"

namespace kagura {

class Admob : public Component {
 public:
  void Start() override;

  void LoadInterstitialAd();
  void LoadRewardedAd();

  bool InterstitialLoded = false;
  bool RewardedAdLoaded = false;
  int RewardType = 0;
  bool ComeBackNotReloadAd = false;
  bool AdmobPlaying = false;
  float InterstitialTimeCount = 0.f;
  float InterstitialShowTime = 300.f;
  bool InterstitialTimeCountEnable = false;
};

}  // namespace kagura
