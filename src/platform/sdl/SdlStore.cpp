#include "platform/sdl/SdlStore.h"

#include <SDL.h>

namespace kagura {

void SdlStore::RequestReviewFlow(std::function<void(bool ok)> done) {
  if (done) done(false);
}

void SdlStore::LaunchReviewFlow(std::function<void(bool ok)> done) {
  ++launches;
  if (done) done(false);
}

void SdlStore::OpenURL(const std::string& url) {
  openedUrls.push_back(url);
  SDL_OpenURL(url.c_str());
}

}  // namespace kagura
