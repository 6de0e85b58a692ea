// The cost of a frame on screen, stepped and drawn offscreen at 540 × 960 by
// SDL's software renderer: the hub, the first-launch tutorial page and a battle
// against three youkai with the effects on. "Full" draws every frame whole;
// "Steady" draws only what changed, as the window does ("drawn" is the share
// of frames that drew anything, "pixels_drawn" the share of the picture drawn
// a frame). The window's budget is 4 ms of CPU a frame.
// Also the start-up: from nothing to the first scene drawn once.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "BattleOfThree.h"
#include "BenchWorld.h"
#include "app/Autoplay.h"
#include "battle/BattleController.h"
#include "platform/sdl/SdlRenderer.h"

namespace kagura::bench {
namespace {

enum class Screen { Hub, Tutorial, Battle };

std::unique_ptr<World> Make(Screen screen, const std::string& dir) {
  switch (screen) {
    case Screen::Hub:
      SaveEdited(dir, [](SaveData& r) { r.Event[0] = 1; });
      return Boot(dir, 30);
    case Screen::Tutorial:
      return Boot(dir, 30);
    case Screen::Battle:
      return ThreeEnemyBattle(dir);
  }
  return nullptr;
}

// What the renderer made and switched, counted from a moment on.
struct DrawCounts {
  long long made = 0, asked = 0, hits = 0, created = 0, destroyed = 0, switches = 0;
  static DrawCounts Of(const DrawCalls& d) {
    return {d.made(), d.asked(), d.hits(), d.created(), d.destroyed(), d.targetSwitches()};
  }
  // A frame's textures created and destroyed (tinted copies, texts, art, shapes) and render
  // target switches since then; the tinted copies made a frame, and the share of the draws
  // asking for a copy that found it made.
  void Report(benchmark::State& state, const DrawCalls& d) const {
    const DrawCounts now = Of(d);
    auto perFrame = [](long long n) { return benchmark::Counter(double(n), benchmark::Counter::kAvgIterations); };
    state.counters["textures_created"] = perFrame(now.created - created);
    state.counters["textures_destroyed"] = perFrame(now.destroyed - destroyed);
    state.counters["target_switches"] = perFrame(now.switches - switches);
    state.counters["copies_made"] = perFrame(now.made - made);
    state.counters["copy_hit_rate"] = now.asked > asked ? double(now.hits - hits) / double(now.asked - asked) : 0.0;
  }
};

struct SoftwareTarget {
  SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)};
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr;
  SoftwareTarget() = default;
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;
  ~SoftwareTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
  }
};

void Frames(benchmark::State& state, Screen screen, bool steady) {
  Folder folder;
  auto world = Make(screen, folder.path());
  SoftwareTarget target;
  if (!world || !target.renderer) {
    state.SkipWithError(world ? "no software renderer" : "the screen could not be set up");
    return;
  }
  SdlRenderer painter(target.renderer);
  painter.SetKeepsPicture(steady);  // a surface keeps its picture, as most windows do
  painter.Draw(*world, kW, kH);
  const int drawnBefore = painter.framesDrawn();
  const int textsBefore = painter.texts().renders(), artBefore = painter.art().rasterizations();
  const DrawCalls& draws = painter.draws();
  const DrawCounts before = DrawCounts::Of(draws);
  double enemies = 0, share = 0;
  for (auto _ : state) {
    world->Step(1.f / 30.f);
    const bool drawn = !steady || painter.DrawFrameIfChanged(*world, kW, kH);
    if (!steady) painter.Draw(*world, kW, kH);
    if (drawn) share += double(painter.lastDrawnShare());
    SDL_RenderFlush(target.renderer);
    if (BattleController* b = Battle(*world)) enemies += double(Enemies(*b));
  }
  state.counters["drawn"] =
      benchmark::Counter(double(painter.framesDrawn() - drawnBefore), benchmark::Counter::kAvgIterations);
  // New textures a frame: texts rendered, vector art rasterized.
  state.counters["texts_rendered"] =
      benchmark::Counter(double(painter.texts().renders() - textsBefore), benchmark::Counter::kAvgIterations);
  state.counters["art_rasterized"] =
      benchmark::Counter(double(painter.art().rasterizations() - artBefore), benchmark::Counter::kAvgIterations);
  before.Report(state, draws);
  // The share of the picture drawn again, on average over all frames.
  state.counters["pixels_drawn"] = benchmark::Counter(share, benchmark::Counter::kAvgIterations);
  if (screen == Screen::Battle)
    state.counters["enemies"] = benchmark::Counter(enemies, benchmark::Counter::kAvgIterations);
}

// A battle is bounded in frames: ten seconds of game time, so its wave stands throughout.
constexpr int kBattleFrames = 300;

void BM_RenderHubFull(benchmark::State& state) { Frames(state, Screen::Hub, false); }
void BM_RenderHubSteady(benchmark::State& state) { Frames(state, Screen::Hub, true); }
void BM_RenderTutorialFull(benchmark::State& state) { Frames(state, Screen::Tutorial, false); }
void BM_RenderTutorialSteady(benchmark::State& state) { Frames(state, Screen::Tutorial, true); }
void BM_RenderBattle3Full(benchmark::State& state) { Frames(state, Screen::Battle, false); }
void BM_RenderBattle3Steady(benchmark::State& state) { Frames(state, Screen::Battle, true); }
BENCHMARK(BM_RenderHubFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderHubSteady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTutorialFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTutorialSteady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderBattle3Full)->Unit(benchmark::kMillisecond)->Iterations(kBattleFrames);
BENCHMARK(BM_RenderBattle3Steady)->Unit(benchmark::kMillisecond)->Iterations(kBattleFrames);

// The heaviest skill effect on screen: the samurai's 必閃嵐斬 on three youkai (a storm of cuts
// over each), used again whenever he is home, each frame drawn whole. The youkai stand still
// and cannot fall, so the strikes go on for the whole run ("strikes" a frame: the bursts shown).
void BM_RenderBattle3Storm(benchmark::State& state) {
  Folder folder;
  auto world = ThreeEnemyBattle(folder.path());
  SoftwareTarget target;
  BattleController* b = world ? Battle(*world) : nullptr;
  auto sa = b ? b->BSamuraiControllerScript.lock() : nullptr;
  auto* gc = world ? world->FindWithTag("GameController")->GetComponent<GameController>() : nullptr;
  auto save = gc ? gc->SaveJsonScript.lock() : nullptr;
  if (!sa || !save || !target.renderer) {
    state.SkipWithError("the battle could not be set up");
    return;
  }
  save->SaveDataClass.SaEqipSkill[4] = 40;
  sa->SamuraiStart();
  SdlRenderer painter(target.renderer);
  painter.Draw(*world, kW, kH);
  double strikes = 0;
  for (auto _ : state) {
    for (auto& ref : b->EnemyControllerList)
      if (auto e = ref.lock()) {
        e->ATBVal = 0.f;
        e->NowHp = 1000000;
        e->NowBreak = e->Break = 1000.f;
      }
    sa->ATBVal = 0.f;
    if (sa->CharcterSituation == Situation::None && !b->EnemyControllerList.empty()) {
      sa->NowSpecialVal = 200.f;
      b->TouchEnable = true;
      b->MainBattleSituation = BattleSituation::SamuraiTurn;
      sa->CharcterSituation = Situation::InputWait;
      if (auto e = b->EnemyControllerList.front().lock()) b->TargetObj = e->gameObject().handle();
      b->SaSkillButton(4);
    }
    world->Step(1.f / 30.f);
    painter.Draw(*world, kW, kH);
    SDL_RenderFlush(target.renderer);
    if (GameObject* storm = world->Find("EffectBox/EffSaBox/EffHissenranzan"))
      for (const auto& child : storm->children())
        if (child->activeInHierarchy() && child->name.rfind("Strike", 0) == 0) strikes += 1;
  }
  state.counters["strikes"] = benchmark::Counter(strikes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderBattle3Storm)->Unit(benchmark::kMillisecond)->Iterations(kBattleFrames);

// From nothing to the first picture: the world and the persistent object built, the save
// loaded, the first scene (the hub) loaded and stepped once, then drawn once offscreen by
// a new renderer, which opens its fonts and rasterizes its art.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  Folder folder;
  SaveEdited(folder.path(), [](SaveData& r) { r.Event[0] = 1; });
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto world = Boot(folder.path());
    SoftwareTarget target;
    if (!target.renderer) {
      state.SkipWithError("no software renderer");
      return;
    }
    SdlRenderer painter(target.renderer);
    painter.Draw(*world, kW, kH);
    SDL_RenderFlush(target.renderer);
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["first_frame_ms"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kagura::bench

namespace kagura::bench {
namespace {

// The battle as the window shows it: day 5 entered from the hub and played by the bot
// (auto battle at its fastest, the power-up bar caught and its stores swiped), drawn only
// where it changed into a window's surface by SDL's software renderer and presented,
// on SDL's dummy video driver. The warm frames see the bot into the battle and past the
// special box's advertisement.
void BM_RenderBattleBotWindow(benchmark::State& state) {
  Folder folder;
  SaveEdited(folder.path(), [](SaveData& r) {
    std::fill(r.Tutorial.begin(), r.Tutorial.end(), 1);
    std::fill(r.Event.begin(), r.Event.begin() + 19, 1);
    r.NowDay = r.MaxDay = 5;
    r.Gra = r.Eff = 0;
    r.BAuto = r.DAuto = true;
  });
  auto world = Boot(folder.path());
  Autoplay bot(*world);
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) {
    state.SkipWithError("no window (run with SDL_VIDEODRIVER=dummy)");
    if (window) SDL_DestroyWindow(window);
    return;
  }
  {
    SdlRenderer painter(renderer);
    painter.ProbeKeepsPicture();
    auto frame = [&] {
      world->Step(1.f / 30.f);
      bot.AfterFrame();
      if (painter.DrawFrameIfChanged(*world, kW, kH)) SDL_RenderPresent(renderer);
    };
    for (int i = 0; i < 600; ++i) frame();
    const DrawCalls& draws = painter.draws();
    const DrawCounts before = DrawCounts::Of(draws);
    const int textsBefore = painter.texts().renders(), artBefore = painter.art().rasterizations();
    double enemies = 0;
    for (auto _ : state) {
      frame();
      if (BattleController* b = Battle(*world)) enemies += double(Enemies(*b));
    }
    before.Report(state, draws);
    state.counters["texts_rendered"] =
        benchmark::Counter(double(painter.texts().renders() - textsBefore), benchmark::Counter::kAvgIterations);
    state.counters["art_rasterized"] =
        benchmark::Counter(double(painter.art().rasterizations() - artBefore), benchmark::Counter::kAvgIterations);
    state.counters["enemies"] = benchmark::Counter(enemies, benchmark::Counter::kAvgIterations);
    state.counters["in_battle"] = world->activeScene() == "Battle";
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}
// Twenty seconds of the battle.
BENCHMARK(BM_RenderBattleBotWindow)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace kagura::bench
