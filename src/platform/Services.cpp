/*
 * Builds the headless services and simulates the life of an ad. Load starts a timer for its kind,
 * Tick runs it down and settles whether the slot filled, and Show uses up a loaded slot and starts
 * the one countdown that both kinds share. A finished countdown pays the reward but leaves the ad
 * showing until Close.
 */
#include "platform/Services.h"

namespace kagura {

Services::Services()
    : audio(std::make_unique<HeadlessAudio>()),
      storage(std::make_unique<Storage>()),
      store(std::make_unique<StoreService>()),
      ads(std::make_unique<AdService>()),
      screen(std::make_unique<Screen>()) {}

Services::~Services() = default;

void AdService::Load(Kind kind, const std::string& unitId) {
  Slot& s = slot(kind);
  if (s.loaded || s.loading) return;
  requestedUnit[int(kind)] = unitId;
  ++loadRequests[int(kind)];
  s.loading = true;
  s.wait = loadDelay;
}

bool AdService::Show(Kind kind, std::function<void()> rewardEarned) {
  Slot& s = slot(kind);
  bool usable = s.loaded && !showing_;
  if (usable && failShows) s.loaded = false;
  if (!usable || failShows) {
    if (onFailedToShow) onFailedToShow(kind);
    return false;
  }
  s.loaded = false;
  showing_ = true;
  rewardRaised_ = false;
  showingKind_ = kind;
  remaining_ = showSeconds;
  rewardEarned_ = std::move(rewardEarned);
  // Tick skips a countdown that is already at zero, so a show of no length has to pay here.
  if (remaining_ <= 0) EarnReward();
  return true;
}

// A rewarded ad pays once, when its countdown runs out.
void AdService::EarnReward() {
  if (showingKind_ != Kind::Rewarded || rewardRaised_) return;
  rewardRaised_ = true;
  // Copies: a handler may start another show, which replaces them.
  auto perShow = rewardEarned_;
  auto always = onRewardEarned;
  if (perShow) perShow();
  if (always) always();
}

void AdService::Close() {
  if (!showing_) return;
  // Cleared before onClosed, so that its handler can show the next ad. Closing before the
  // countdown ends drops the reward.
  showing_ = false;
  rewardEarned_ = nullptr;
  if (onClosed) onClosed(showingKind_);
}

void AdService::Click() {
  if (showing_ && onClicked) onClicked(showingKind_);
}

void AdService::Tick(float seconds) {
  for (int k = 0; k < 2; ++k) {
    Slot& s = slots_[k];
    if (!s.loading) continue;
    s.wait -= seconds;
    if (s.wait > 0) continue;
    s.loading = false;
    bool filled = !failLoads && (!roll || roll() < fillRate);
    s.loaded = filled;
    auto& cb = filled ? onLoaded : onFailedToLoad;
    if (cb) cb(Kind(k));
  }
  // Loads settle first, so an ad shown from onLoaded already loses this tick's seconds.
  if (!showing_ || remaining_ <= 0) return;
  remaining_ -= seconds;
  if (remaining_ <= 0) {
    remaining_ = 0;
    EarnReward();
  }
}

}  // namespace kagura
