#include "app/WebRun.h"

#ifdef __EMSCRIPTEN__
#include <string>

#include "core/SaveJson.h"
#include "platform/World.h"
#include "platform/web/WebStorage.h"
#endif

namespace kagura {

#ifdef __EMSCRIPTEN__
namespace {

constexpr const char* kQuotaText = "ブラウザの保存容量が足りないため、\nセーブできませんでした。このまま遊べます。";
constexpr const char* kFlushFailedText = "ブラウザにセーブできませんでした。\n次のセーブでもう一度書き込みます。";

}  // namespace

WebRun::WebRun(World& world) {
  // The player hears of a refusal once, and again only after a flush has worked.
  ConnectWebStorage(world.services.storage.get(), [&world, told = false](WebFlush outcome) mutable {
    if (outcome == WebFlush::Written) {
      told = false;
      return;
    }
    SaveJson* save = SaveJson::Of(world);
    if (told || !save) return;
    told = true;
    const std::string text = outcome == WebFlush::QuotaExceeded ? kQuotaText : kFlushFailedText;
    if (save->onSaveProblem.Empty())
      save->pendingMessages.push_back(text);
    else
      save->onSaveProblem.Invoke(text);
  });
}

// A flush that ends after the run has no world to tell.
WebRun::~WebRun() { ConnectWebStorage(nullptr, {}); }
#else
WebRun::WebRun(World&) {}
WebRun::~WebRun() = default;
#endif

}  // namespace kagura
