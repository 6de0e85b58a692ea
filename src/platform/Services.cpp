#include "platform/Services.h"

namespace kagura {

Services::Services()
    : audio(std::make_unique<HeadlessAudio>()),
      storage(std::make_unique<Storage>()),
      store(std::make_unique<StoreService>()),
      ads(std::make_unique<AdService>()),
      screen(std::make_unique<Screen>()) {}

Services::~Services() = default;

void AdService::Load(Kind kind) {
  Slot& s = slot(kind);
  if (s.loaded || s.loading) return;
  s.loading = true;
  s.wait = loadDelay;
}

bool AdService::Show(Kind kind) {
  Slot& s = slot(kind);
  if (!s.loaded || showing_) {
    if (onFailedToShow) onFailedToShow(kind);
    return false;
  }
  s.loaded = false;
  showing_ = true;
  showingKind_ = kind;
  remaining_ = showSeconds;
  return true;
}

void AdService::Close() {
  if (!showing_) return;
  showing_ = false;
  if (showingKind_ == Kind::Rewarded && remaining_ <= 0 && onRewardEarned) onRewardEarned();
  if (onClosed) onClosed(showingKind_);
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
  if (showing_ && remaining_ > 0) remaining_ -= seconds;
}

}  // namespace kagura
