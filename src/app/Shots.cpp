/*
 * Saves a screenshot after a frame when the dialogue reaches another line, every_ frames, or both.
 * AfterFrame must run once per frame, since it compares CueKey with the key of the frame before.
 */
#include "app/Shots.h"

#include <cstdio>
#include <utility>

#include "core/GameController.h"
#include "platform/World.h"
#include "platform/sdl/SdlHost.h"
#include "story/Dialogue.h"

namespace kagura {

Shots::Shots(World& world, std::string folder, int every) : world_(world), folder_(std::move(folder)), every_(every) {}

int Shots::CueKey() const {
  GameObject* o = world_.FindWithTag("GameController");
  auto* gc = o ? o->GetComponent<GameController>() : nullptr;
  auto d = gc ? gc->DialogueScript.lock() : nullptr;
  if (!d || d->NowTxNo <= 0) return -1;
  return d->TxTypeNo * 1000 + d->NowTxNo;
}

void Shots::Take(int key) {
  char name[96];
  if (key >= 0)
    std::snprintf(name, sizeof name, "/%05d-f%06lld-s%02dc%02d.png", taken_, world_.time.frameCount, key / 1000,
                  key % 1000);
  else
    std::snprintf(name, sizeof name, "/%05d-f%06lld.png", taken_, world_.time.frameCount);
  const Screen& s = *world_.services.screen;
  // A failed write leaves taken_ as it was, so the next picture gets the same number.
  if (SaveScreenshot(world_, s.width, s.height, folder_ + name))
    ++taken_;
  else
    std::fprintf(stderr, "kagura: --shots: could not write %s%s\n", folder_.c_str(), name);
}

void Shots::AfterFrame() {
  const int key = CueKey();
  const bool cueChanged = key != lastKey_ && key >= 0;
  lastKey_ = key;
  if (cueChanged || (every_ > 0 && world_.time.frameCount % every_ == 0)) Take(key);
}

}  // namespace kagura
