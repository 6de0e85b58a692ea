#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "content/Scenes.h"
#include "core/SaveJson.h"
#include "core/SkillItemData.h"
#include "platform/World.h"
#include "support/TempDir.h"

namespace kagura {
namespace {

// The record the player bot saved after playing a fresh start through the hub and its first battles.
SaveData BotSave() {
  TempDir dir;
  World world;
  world.random.Seed(3);
  world.services.storage->SetDataDir(dir.path());
  world.services.screen->width = 540;
  world.services.screen->height = 960;
  world.services.screen->safeArea = {0, 0, 540, 960};
  BootGame(world);
  Autoplay bot(world);
  for (int f = 0; f < 6000; ++f) {
    world.StepFrames(1);
    bot.AfterFrame();
  }
  const auto text = Storage(dir.path()).ReadText(dir.path() + "/savedata.json");
  auto record = text ? ParseSaveData(*text) : std::nullopt;
  return record.value_or(SaveData{});
}

// In the child: a save owner on the folder that saves the records in turn until it is killed.
[[noreturn]] void SaveForever(const std::string& dir, const std::vector<SaveData>& records, int ready) {
  World world;
  world.services.storage->SetDataDir(dir);
  SaveJson* save = world.CreateObject("GameController")->AddComponent<SaveJson>();
  save->SaveDataPath = dir + "/savedata.json";
  save->Load();
  const char go = save->SavingEnabled() ? 'y' : 'n';
  if (::write(ready, &go, 1) != 1) ::_exit(2);
  for (;;)
    for (const SaveData& r : records) save->Save(r);
}

TEST(SaveKill, KilledWhileSavingLeavesTheOldOrTheNewSave) {
  SkillItemData::FillAll();
  TempDir dir;
  const std::string path = dir.path() + "/savedata.json";
  Random random(11);
  SaveData a = SaveJson::FirstRunRecord(random);
  SaveData b = a;
  // Of different lengths, so that a torn or half-written file can pass for neither.
  for (int k = 0; k < 150; ++k) b.GetItemList.push_back(GetItemData{8 + k, 50, 2, 1, 0, 10, 1, k % 21, 0, {1, 2}});
  b.GetItemSum = 158;
  b.Money = 123456;
  // And one the game itself wrote, as the bot played it.
  const SaveData c = BotSave();
  ASSERT_GT(c.NowDay, a.NowDay) << "the bot won days";
  const std::string textA = SerializeSaveData(a), textB = SerializeSaveData(b), textC = SerializeSaveData(c);
  ASSERT_TRUE(textC.size() != textA.size() && textC.size() != textB.size());
  auto known = [&](const std::string& t) { return t == textA || t == textB || t == textC; };
  ASSERT_TRUE(Storage(dir.path()).WriteTextAtomic(path, textA));

  std::mt19937 delays(5);
  for (int i = 0; i < 200; ++i) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      SaveForever(dir.path(), {a, b, c}, ready[1]);
    }
    ::close(ready[1]);
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1) << "round " << i;
    ::close(ready[0]);
    EXPECT_EQ(go, 'y') << "round " << i << ": the child owns the folder";
    ::usleep(useconds_t(delays() % 4000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    Storage files(dir.path());
    const std::string now = files.ReadText(path).value_or("<missing>");
    ASSERT_TRUE(known(now)) << "round " << i << ": " << now.size() << " bytes";
    if (files.Exists(path + ".bak")) {
      const std::string bak = files.ReadText(path + ".bak").value_or("<unreadable>");
      ASSERT_TRUE(known(bak)) << "round " << i << ": backup of " << bak.size() << " bytes";
    }
  }
  // What the last kill left half-written goes at the next claim.
  Storage next(dir.path());
  ASSERT_EQ(next.ClaimDataDir(), Storage::Claim::Ready);
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace kagura
