// A headless frame of the engine with 200 objects: components updating every
// frame and fixed step, a routine each, UI rectangles and world sprites.
#include <benchmark/benchmark.h>

#include "platform/Camera.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {
namespace {

struct Spinner : Component {
  using Component::StartCoroutine;
  float angle = 0;
  void Update() override { angle += world().time.deltaTime * 90.f; }
  void FixedUpdate() override { transform().localPosition.x += 0.001f; }
  // The routine has no end: it lives as long as its object and resumes after each quarter second.
  // At the benchmark's step of 1/30 s that is 7.5 frames, so a given routine wakes on roughly one
  // frame in eight and is only waiting on the others.
  Routine Blink() {
    for (;;) {
      co_await Wait(0.25f);
      gameObject().SetActive(true);
    }
  }
};

void BuildScene(World& w, int objects) {
  auto* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* cam = w.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  for (int i = 0; i < objects; ++i) {
    GameObject* o =
        (i % 2) ? w.CreateObject("Ui" + std::to_string(i), canvas) : w.CreateObject("Actor" + std::to_string(i));
    if (i % 2) {
      o->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {100, 100}, {float(i), 0});
      o->AddComponent<Image>();
    } else {
      o->AddComponent<SpriteRenderer>();
      o->AddComponent<Collider>();
    }
    auto* s = o->AddComponent<Spinner>();
    s->StartCoroutine(&Spinner::Blink);
  }
}

void BM_HeadlessFrame(benchmark::State& state) {
  World w;
  BuildScene(w, int(state.range(0)));
  // Played before the timed loop, so that the first frames' one-off work stays out of the
  // measurement.
  w.StepFrames(2);
  for (auto _ : state) w.Step(1.f / 30.f);
  // An item here is one whole frame, not one object.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessFrame)->Arg(200);

// The same frame beside an effect pool, as a battle keeps them: thousands of components waiting
// on hidden objects to start, while another object is shown or hidden every frame.
void BM_HeadlessFrameBesidePools(benchmark::State& state) {
  World w;
  BuildScene(w, 200);
  auto* pool = w.CreateObject("Pool");
  for (int i = 0; i < int(state.range(0)); ++i) {
    auto* effect = w.CreateObject("Effect", pool);
    effect->SetActive(false);
    effect->AddComponent<SpriteRenderer>();
  }
  auto* flicker = w.CreateObject("Flicker");
  w.StepFrames(2);
  bool shown = true;
  for (auto _ : state) {
    flicker->SetActive(shown = !shown);
    w.Step(1.f / 30.f);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessFrameBesidePools)->Arg(10000);

void BM_HitTest(benchmark::State& state) {
  World w;
  BuildScene(w, 200);
  w.StepFrames(1);
  for (auto _ : state) benchmark::DoNotOptimize(w.input.HitTest({540, 960}));
}
BENCHMARK(BM_HitTest);

}  // namespace
}  // namespace kagura
