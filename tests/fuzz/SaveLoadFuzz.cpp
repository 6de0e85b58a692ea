// Fuzz target: the bytes are a data folder's savedata.json (and, after a NUL byte, its
// backup). The save owner loads them as at start-up, then the record is used as the game
// uses it: equipment totals, skill and item texts, sorting, loot drops, a shop offer and a
// prize, a save and a second load. Then the whole game boots on the same folder and the
// player bot plays it from the hub into a battle day, a bounded number of frames, so that
// no record the loader accepts can crash the hub or the battle either. The sanitizers catch
// overflows and bad indexes; the checks below catch a load that leaves a record a second
// repair would still change, or one that does not come back unchanged from its file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Autoplay.h"
#include "content/Scenes.h"
#include "core/GameController.h"
#include "core/SaveData.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "platform/Random.h"
#include "platform/Storage.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {
namespace {

namespace fs = std::filesystem;

void Check(bool ok) {
  if (!ok) std::abort();
}

// A memory-backed folder when there is one: writes are synced, and tmpfs makes that free.
std::string MakeDataDir() {
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string tmpl = (base / "kagura-fuzz-XXXXXX").string();
  Check(mkdtemp(tmpl.data()) != nullptr);
  return tmpl;
}

void EmptyFolder(const std::string& dir) {
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.path().filename() != Storage::kLockName) fs::remove_all(e.path(), ec);
}

// The persistent object's save owner and game controller, as start-up builds them.
struct Game {
  Game() : dir(MakeDataDir()) {
    SkillItemData::FillAll();
    world.services.storage->SetDataDir(dir);
    GameObject* owner = world.CreateObject("GameController");
    owner->tag = "GameController";
    save = owner->AddComponent<SaveJson>();
    gc = owner->AddComponent<GameController>();
    gc->SaveJsonScript = RefTo(save);
    save->SaveDataPath = dir + "/savedata.json";
  }
  ~Game() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string dir;
  World world;
  SaveJson* save = nullptr;
  GameController* gc = nullptr;
};

void UseTheRecord(Game& g, int lootKind) {
  GameController& gc = *g.gc;
  SaveData& d = g.save->SaveDataClass;
  gc.EquipStatusCal(gc.SaEquipStatus, 0);
  gc.EquipStatusCal(gc.MiEquipStatus, 1);
  for (int c = 0; c < 2; ++c) {
    gc.NeedExp(gc.LvCal(c) + 1);
    for (int n = 0; n < int(SkillItemData::SaSkillData::Skills.size()); ++n) {
      gc.SkillDamageCal(c, n);
      gc.SkillBreakCal(c, n);
      gc.SkillExplainTx(c, n);
    }
  }
  Text label;
  for (const GetItemData& it : d.GetItemList) {
    gc.RankNameDecide(it.Rank);
    gc.RankMoneyChange(it.Rank);
    for (int k = 0; k < 4; ++k) gc.EachStatusCal(k, it.Name, it.Lv, it.Rank);
    gc.OpListTxChange(it.OpList, &label, it.Lv);
    gc.SkillOpTxChange(it.Name, it.SkNo1, it.SkNo2, it.SkEff1, it.SkEff2, &label);
  }
  for (int sort = 0; sort < 3; ++sort) gc.ItemSort(sort);
  g.save->GetItem(false, 0, lootKind);
  g.save->GetItem(true, 0, lootKind);
  g.save->GetItem(false, 1, 0);
  g.save->GetItem(true, 2, 0);
  g.save->SpecialBoxItemSave(&gc);
  gc.EquipStatusCal(gc.SaEquipStatus, 0);
  gc.EquipStatusCal(gc.MiEquipStatus, 1);
}

// Frames of play on a booted game: enough for the hub's first taps, its fade and a battle's
// first wave; few enough that an input stays cheap (the hub's bot may shop first).
constexpr int kHubFrames = 120;
constexpr int kBattleFrames = 150;

bool Shown(GameObject* o) { return o && o->activeInHierarchy() && !o->destroying(); }

// Once the bot has had its turn in the hub, the battle button and the panel's yes.
void TapIntoBattle(World& w) {
  GameObject* canvas = w.activeScene() == "Map" ? w.Find("Canvas") : nullptr;
  if (!canvas) return;
  for (const char* name : {"BattleYesButton", "BattleButton"})
    if (GameObject* b = canvas->FindDescendant(name); Shown(b)) {
      w.input.Tap(b);
      return;
    }
}

// Bytes the loader turns down give a first start, and every first start plays alike:
// the first one is played, the rest would only repeat it.
bool AFirstStartAgain(const SaveData& loaded) {
  static const SaveData fresh = [] {
    Random random(1);
    return SaveJson::FirstRunRecord(random);
  }();
  static bool played = false;
  if (!(loaded == fresh)) return false;
  if (played) return true;
  played = true;
  return false;
}

// 4. The game booted on the same files as a player's start: the hub, then a battle day.
void PlayTheGame(const std::string& save, const std::string* backup) {
  static const struct Folder {
    std::string path = MakeDataDir();
    ~Folder() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } folder;
  const std::string& dir = folder.path;
  EmptyFolder(dir);
  {
    const Storage files(dir);
    Check(files.WriteTextAtomic(dir + "/savedata.json", save));
    if (backup) Check(files.WriteTextAtomic(dir + "/savedata.json" + SaveJson::kBackupSuffix, *backup));
  }
  World world;
  world.random.Seed(1);
  world.services.storage->SetDataDir(dir);
  world.services.screen->width = 540;
  world.services.screen->height = 960;
  world.services.screen->safeArea = {0, 0, 540, 960};
  BootGame(world);
  Autoplay bot(world);
  int battleFrames = 0;
  for (int f = 0; f < kHubFrames + kBattleFrames && battleFrames < kBattleFrames; ++f) {
    world.StepFrames(1);
    bot.AfterFrame();
    if (f >= kHubFrames / 2 && f % 4 == 0) TapIntoBattle(world);
    if (world.activeScene() == "Battle") ++battleFrames;
  }
}

}  // namespace
}  // namespace kagura

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kagura;
  static Game game;
  EmptyFolder(game.dir);
  game.world.random.Seed(1);
  game.save->pendingMessages.clear();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t nul = bytes.find('\0');
  const Storage& files = *game.world.services.storage;
  Check(files.WriteTextAtomic(game.save->SaveDataPath, bytes.substr(0, nul)));
  if (nul != std::string::npos)
    Check(files.WriteTextAtomic(game.save->SaveDataPath + SaveJson::kBackupSuffix, bytes.substr(nul + 1)));

  // 1. Loaded as at start-up: repaired for good, and the same after its own file round trip.
  game.save->Load();
  SaveData loaded = game.save->SaveDataClass;
  SaveData again = loaded;
  Check(!SaveJson::Repair(again));
  Check(ParseSaveData(SerializeSaveData(loaded)) == loaded);

  // 2. Used as the game uses it.
  UseTheRecord(game, size > 0 ? data[0] % 5 : 0);

  // 3. Saved and loaded again: the record comes back as it was.
  SaveData played = game.save->SaveDataClass;
  if (game.save->SavingEnabled()) {
    Check(game.save->Save(played));
    game.save->Load();
    Check(game.save->SaveDataClass == played);
  }

  const std::string backup = nul != std::string::npos ? bytes.substr(nul + 1) : std::string();
  if (!AFirstStartAgain(loaded)) PlayTheGame(bytes.substr(0, nul), nul != std::string::npos ? &backup : nullptr);
  return 0;
}
