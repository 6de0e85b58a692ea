#include "platform/sdl/SdlStore.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kagura {

namespace {

#if defined(__linux__) && !defined(__ANDROID__)
// SDL hands a link to xdg-open without waiting for it, so it reports success even
// where nothing can show the page: look for the opener and a display first.
bool BrowserReachable() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && ::access((dir + "/xdg-open").c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}
#else
bool BrowserReachable() { return true; }
#endif

}  // namespace

void SdlStore::RequestReviewFlow(std::function<void(bool ok)> done) {
  if (done) done(false);
}

void SdlStore::LaunchReviewFlow(std::function<void(bool ok)> done) {
  ++launches;
  if (done) done(false);
}

void SdlStore::OpenURL(const std::string& url) {
  openedUrls.push_back(url);
  if (!BrowserReachable() || SDL_OpenURL(url.c_str()) != 0) ++openFailures;
}

}  // namespace kagura
