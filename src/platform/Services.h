#pragma once
// The host services behind interfaces, each with a headless stand-in.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Storage.h"

namespace kagura {

struct RectI {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const RectI&) const = default;
};

// Screen size, safe area (in pixels, origin bottom-left) and resolution requests.
class Screen {
 public:
  virtual ~Screen() = default;
  int width = 1080;
  int height = 1920;
  RectI safeArea{0, 0, 1080, 1920};
  // The game asks for a render size, a fraction of the native size; the host draws
  // the stage at that share of the window and scales it up (the interface stays sharp).
  virtual void SetResolution(int w, int h, bool fullScreen) {
    resolutionWidth = w;
    resolutionHeight = h;
    fullScreenRequested = fullScreen;
    ++resolutionRequests;
  }
  int resolutionWidth = 0, resolutionHeight = 0;
  bool fullScreenRequested = false;
  int resolutionRequests = 0;
  // The full size that requests are fractions of (the first screen size); 0 when not known.
  int nativeWidth = 0, nativeHeight = 0;
};

// The store: in-app review in two steps, and the system browser.
class StoreService {
 public:
  virtual ~StoreService() = default;
  virtual void RequestReviewFlow(std::function<void(bool ok)> done) { done(requestOk); }
  virtual void LaunchReviewFlow(std::function<void(bool ok)> done) {
    ++launches;
    done(launchOk);
  }
  virtual void OpenURL(const std::string& url) {
    openedUrls.push_back(url);
    if (!browserAvailable) ++openFailures;
  }

  bool requestOk = true;
  bool launchOk = true;
  bool browserAvailable = true;
  int launches = 0;
  int openFailures = 0;  // links that no browser could be started for
  std::vector<std::string> openedUrls;
};

// Advertisements: the local stand-in "loads" after a delay with a fill rate and
// "shows" an ad as a countdown that the content draws as a full-screen panel.
// Every callback is raised inside Tick, Show, Click or Close, so on the frame's thread.
class AdService {
 public:
  enum class Kind { Interstitial, Rewarded };
  virtual ~AdService() = default;
  virtual void Initialize() { initialized = true; }
  // Asks for an ad of a unit; a kind already loaded or loading answers once only.
  virtual void Load(Kind kind, const std::string& unitId = "");
  virtual bool IsLoaded(Kind kind) const { return slot(kind).loaded; }
  // Loaded, and nothing else on screen.
  virtual bool CanShow(Kind kind) const { return slot(kind).loaded && !showing_; }
  // Shows a loaded ad; returns false (and shows nothing, raising onFailedToShow) when
  // none is loaded, another is on screen or shows are told to fail. For a rewarded
  // ad, rewardEarned is raised once the countdown has run out.
  virtual bool Show(Kind kind, std::function<void()> rewardEarned = {});
  // Drops a loaded ad of the kind; a pending load still answers.
  virtual void Destroy(Kind kind) { slot(kind).loaded = false; }
  // Advances loading and showing by real seconds; raises the callbacks.
  virtual void Tick(float seconds);
  // Ends the showing ad now, as the close button does.
  void Close();
  // The player tapped the showing ad.
  void Click();

  bool initialized = false;
  float loadDelay = 0.5f;
  float fillRate = 1.f;         // share of loads that succeed
  bool failLoads = false;       // every load fails
  bool failShows = false;       // every show of a loaded ad fails (and uses the ad up)
  float showSeconds = 5.f;      // countdown of a shown ad
  std::function<float()> roll;  // 0..1 draw for the fill rate; none means always filled
  std::function<void(Kind)> onLoaded, onFailedToLoad, onClosed, onFailedToShow, onClicked;
  std::function<void()> onRewardEarned;
  std::string requestedUnit[2];  // the unit of each kind's latest load
  int loadRequests[2] = {0, 0};  // loads actually started, per kind
  bool showing() const { return showing_; }
  float remaining() const { return remaining_; }
  Kind showingKind() const { return showingKind_; }

 private:
  struct Slot {
    bool loading = false, loaded = false;
    float wait = 0;
  };
  Slot& slot(Kind k) { return slots_[int(k)]; }
  const Slot& slot(Kind k) const { return slots_[int(k)]; }
  void EarnReward();
  Slot slots_[2];
  bool showing_ = false;
  bool rewardRaised_ = false;
  float remaining_ = 0;
  Kind showingKind_ = Kind::Interstitial;
  std::function<void()> rewardEarned_;
};

struct Services {
  Services();
  ~Services();
  std::unique_ptr<AudioBackend> audio;
  std::unique_ptr<Storage> storage;
  std::unique_ptr<StoreService> store;
  std::unique_ptr<AdService> ads;
  std::unique_ptr<Screen> screen;
  // Post-processing volume switch the backend shows (on by default).
  bool postProcessing = true;
};

}  // namespace kagura
