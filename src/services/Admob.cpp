#include "services/Admob.h"

#include "platform/World.h"

namespace kagura {

void Admob::Start() {
  auto& ads = *world().services.ads;
  ads.Initialize();
  InterstitialTimeCount = 240.f;
  LoadInterstitialAd();
  LoadRewardedAd();
}

// The flags follow the service: nothing reads as loaded until it says so.
void Admob::LoadInterstitialAd() {
  InterstitialLoded = false;
  world().services.ads->Load(AdService::Kind::Interstitial);
}

void Admob::LoadRewardedAd() {
  RewardedAdLoaded = false;
  world().services.ads->Load(AdService::Kind::Rewarded);
}

}  // namespace kagura
