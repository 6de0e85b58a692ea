// The cost of a frame on screen: the hub and the first-launch tutorial page,
// stepped and drawn offscreen at 540 × 960 by SDL's software renderer. "Full"
// draws every frame whole; "Steady" draws only what changed, as the window does
// ("drawn" is the share of frames that drew anything).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "core/SaveJson.h"
#include "platform/World.h"
#include "platform/sdl/SdlHost.h"
#include "platform/sdl/SdlRenderer.h"

namespace kagura {
namespace {

constexpr int kW = 540, kH = 960;

// A data folder of its own, removed afterwards.
struct Folder {
  std::string path;
  Folder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kagura-bench-XXXXXX").string();
    path = mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

std::unique_ptr<World> Boot(const std::string& dir) {
  auto w = std::make_unique<World>();
  w->random.Seed(1);
  w->services.storage->SetDataDir(dir);
  ApplyScreenSize(*w->services.screen, kW, kH, {});
  BootGame(*w);
  w->StepFrames(30);
  return w;
}

// The hub of a run past the opening, or the first launch's tutorial page.
std::unique_ptr<World> Screen(const std::string& dir, bool hub) {
  if (hub) {
    auto first = Boot(dir);
    SaveJson& save = *first->FindWithTag("GameController")->GetComponent<SaveJson>();
    save.SaveDataClass.Event[0] = 1;
    save.Save(save.SaveDataClass);
  }
  return Boot(dir);
}

void Frames(benchmark::State& state, bool hub, bool steady) {
  Folder folder;
  auto world = Screen(folder.path, hub);
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr;
  if (!renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  {
    SdlRenderer painter(renderer);
    painter.SetKeepsPicture(steady);  // a surface keeps its picture, as most windows do
    painter.Draw(*world, kW, kH);
    int drawnBefore = painter.framesDrawn();
    for (auto _ : state) {
      world->Step(1.f / 30.f);
      if (steady)
        painter.DrawFrameIfChanged(*world, kW, kH);
      else
        painter.Draw(*world, kW, kH);
      SDL_RenderFlush(renderer);
    }
    state.counters["drawn"] =
        benchmark::Counter(double(painter.framesDrawn() - drawnBefore), benchmark::Counter::kAvgIterations);
  }
  SDL_DestroyRenderer(renderer);
}

void BM_RenderHubFull(benchmark::State& state) { Frames(state, true, false); }
void BM_RenderHubSteady(benchmark::State& state) { Frames(state, true, true); }
void BM_RenderTutorialFull(benchmark::State& state) { Frames(state, false, false); }
void BM_RenderTutorialSteady(benchmark::State& state) { Frames(state, false, true); }
BENCHMARK(BM_RenderHubFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderHubSteady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTutorialFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTutorialSteady)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kagura
