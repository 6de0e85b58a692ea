// A start stopped at any instant: the storage's step hook ends the process before step k of
// start-up, for every k, and then a normal start follows. It must find the player's record (the
// old one, or the one the stopped start restored or repaired), never a new game, and its notice,
// if any, says which.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Ui.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

namespace fs = std::filesystem;

constexpr int kStopped = 40;   // the child's status when the hook ended it
constexpr int kFinished = 41;  // when its start ran through

class StartUpKillTest : public GameFixture {
 protected:
  // A save of Money 900 and its backup of Money 500, then the save's path spoilt.
  void Prepare(const std::function<void(const std::string& savePath)>& spoil) {
    FreshDir();
    Boot();
    record().Event[0] = 1;
    record().Money = 500;
    ASSERT_TRUE(save().Save(record()));
    record().Money = 900;
    ASSERT_TRUE(save().Save(record()));
    world.reset();
    spoil(SavePath());
  }
  // A start in a child process that ends before its step k; whether it got that far.
  bool StopStartAt(int k) {
    const pid_t child = ::fork();
    if (child == 0) {
      World w;
      w.random.Seed(2);
      w.services.storage->SetDataDir(dirPath());
      int steps = 0;
      w.services.storage->beforeStep = [&](Storage::Step) {
        if (++steps == k) ::_exit(kStopped);
      };
      BootGame(w);
      w.StepFrames(1);
      ::_exit(kFinished);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "step " << k;
    return WEXITSTATUS(status) == kStopped;
  }
  std::string Message() {
    GameObject* panel = Overlay("MessagePanel");
    if (!panel->activeSelf()) return {};
    return Overlay("MessagePanel/MessageBox/MessageTx")->GetComponent<Text>()->text;
  }
  size_t Named(const std::string& prefix) const {
    size_t n = 0;
    for (auto& e : fs::directory_iterator(dirPath())) n += e.path().filename().string().starts_with(prefix);
    return n;
  }
};

struct Scenario {
  const char* name;
  std::function<void(const std::string& savePath)> spoil;
  int money;             // the record every start after a stop must play
  const char* notice;    // what a notice may say; any other notice is a fault
  const char* keptName;  // a file the start keeps aside, once the save's path no longer holds it
};

TEST_F(StartUpKillTest, StoppedAtAnyStepTheNextStartPlaysThePlayersRecord) {
  auto damage = [](const std::string& text) {
    return [text](const std::string& path) { std::ofstream(path, std::ios::trunc) << text; };
  };
  const Scenario scenarios[] = {
      {"a damaged save", damage("{\"AudioVol\":[30,10"), 500, "バックアップから復元", "savedata.json.broken-"},
      {"a save too large to be one", damage(std::string(kMaxSaveBytes + 1, ' ')), 500, "バックアップから復元",
       "savedata.json.broken-"},
      {"only the backup", [](const std::string& path) { fs::remove(path); }, 500, "バックアップから復元", nullptr},
      {"a folder in the save's place",
       [](const std::string& path) {
         fs::remove(path);
         fs::create_directory(path);
       },
       500, "バックアップから復元", "savedata.json.broken-"},
      {"a record to repair",
       [](const std::string& path) {
         SaveData d = ParseSaveData(Storage({}).ReadText(path).value_or("")).value_or(SaveData{});
         d.GetItemList.at(0).Lv = 100000;
         std::ofstream(path, std::ios::trunc) << SerializeSaveData(d);
       },
       900, "修復", "savedata.json.original-"},
  };
  for (const Scenario& s : scenarios) {
    int k = 1;
    for (;; ++k) {
      ASSERT_NO_FATAL_FAILURE(Prepare(s.spoil));
      const bool stopped = StopStartAt(k);
      testing::internal::CaptureStderr();
      Boot();
      testing::internal::GetCapturedStderr();
      const std::string said = Message();
      EXPECT_EQ(record().Money, s.money) << s.name << ", stopped before step " << k;
      EXPECT_EQ(record().Event[0], 1) << s.name << ", step " << k << ": never a new game";
      EXPECT_TRUE(said.empty() || said.find(s.notice) != std::string::npos) << s.name << ", step " << k << ": " << said;
      EXPECT_EQ(ParseSaveData(FileText().value_or("")).value_or(SaveData{}).Money, s.money)
          << s.name << ", step " << k << ": the record is in place";
      if (s.keptName) EXPECT_EQ(Named(s.keptName), 1u) << s.name << ", step " << k << ": kept once";
      if (!stopped) break;
    }
    EXPECT_GT(k, 3) << s.name << ": the hook saw the start's steps";
  }
}

}  // namespace
}  // namespace kagura
