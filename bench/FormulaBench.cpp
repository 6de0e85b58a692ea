// Cost of the equipment totals over a full item box, and of one generated item.
#include <benchmark/benchmark.h>

#include <array>

#include "core/GameController.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "hub/Scroll.h"
#include "platform/World.h"

namespace kagura {
namespace {

constexpr int kFullItemBox = 200;

// The persistent object's save owner and controller, not started, over a first-run record.
struct Run {
  Run() {
    SkillItemData::FillAll();
    GameObject* owner = world.CreateObject("GameController");
    owner->tag = "GameController";
    save = owner->AddComponent<SaveJson>();
    gc = owner->AddComponent<GameController>();
    save->SaveDataClass = SaveJson::FirstRunRecord(world.random);
    gc->SaveJsonScript = RefTo(save);
    auto& d = save->SaveDataClass;
    d.NowDay = 30;
    d.MLv = {80, 80};
    d.PExp = {5000, 5000};
    d.RiUp[4] = 3;
    d.TSUp = {10, 2, 2, 2, 10, 2, 2, 2};
  }

  // Fills the box to 200 items and wears the last eight, so every slot lookup walks the whole list.
  void FillItemBox() {
    auto& d = save->SaveDataClass;
    while (int(d.GetItemList.size()) < kFullItemBox) save->GetItem(false, 0, int(d.GetItemList.size()) % 4);
    for (int slot = 0; slot < 8; ++slot)
      d.EquipItemNo[size_t(slot)] = d.GetItemList[size_t(kFullItemBox - 8 + slot)].No;
  }

  World world;
  SaveJson* save = nullptr;
  GameController* gc = nullptr;
};

void BM_EquipStatusCal(benchmark::State& state) {
  Run run;
  run.FillItemBox();
  std::array<int, 7> totals{};
  for (auto _ : state) {
    run.gc->EquipStatusCal(totals, int(state.iterations() & 1));
    benchmark::DoNotOptimize(totals);
  }
}
BENCHMARK(BM_EquipStatusCal);

void BM_GetItemDrop(benchmark::State& state) {
  Run run;
  run.FillItemBox();
  auto& d = run.save->SaveDataClass;
  for (auto _ : state) {
    run.save->GetItem(false, 0, 0);
    // Keep the box at 200 so the list does not grow with the iteration count.
    d.GetItemList.pop_back();
    benchmark::DoNotOptimize(d.GetItemList.data());
  }
}
BENCHMARK(BM_GetItemDrop);

void BM_GetItemShop(benchmark::State& state) {
  Run run;
  GameObject* list = run.world.CreateObject("BuyContent");
  Scroll* shop = list->AddComponent<Scroll>();
  run.save->ShopStock = shop->OfferWriter();
  for (auto _ : state) {
    run.save->GetItem(false, 1, 0);
    benchmark::DoNotOptimize(shop->CreateOpList.data());
  }
}
BENCHMARK(BM_GetItemShop);

}  // namespace
}  // namespace kagura
