#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include <utility>

#include "platform/Storage.h"

namespace kagura {

namespace {

std::function<void(WebFlush)>& FlushListener() {
  static std::function<void(WebFlush)> listener;
  return listener;
}

// The page's answer, found before the game started: 0 this tab holds the storage, 1 another
// tab does, 2 the browser gave no storage.
Storage::Claim PageClaim() {
  switch (EM_ASM_INT({ return Module.kaguraStorage.state(); })) {
    case 0:
      return Storage::Claim::Ready;
    case 1:
      return Storage::Claim::Busy;
    default:
      return Storage::Claim::Unusable;
  }
}

}  // namespace

void ConnectWebStorage(Storage* storage, std::function<void(WebFlush)> flushed) {
  FlushListener() = std::move(flushed);
  if (!storage) return;
  storage->hostClaim = PageClaim;
  storage->onChanged = [] { EM_ASM({ Module.kaguraStorage.flushSoon(); }); };
}

}  // namespace kagura

// The page reports each flush: 0 written, 1 refused for want of room, 2 failed otherwise.
extern "C" EMSCRIPTEN_KEEPALIVE void kagura_web_flushed(int outcome) {
  auto& listener = kagura::FlushListener();
  if (!listener) return;
  listener(outcome == 0   ? kagura::WebFlush::Written
           : outcome == 1 ? kagura::WebFlush::QuotaExceeded
                          : kagura::WebFlush::Failed);
}
