// The data folder goes bad under a player who keeps playing: it is read-only, a file stands
// in its place, or the disk is full. The game starts, says once that it cannot save, plays
// on through the save points of a whole day with the bot, and every file that was there
// before (the save, its backup) is byte for byte as it was. A missing folder is the control:
// it is made, and the game saves into it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "app/Autoplay.h"
#include "core/SaveData.h"
#include "platform/Ui.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPanel = "GameController/FadeCanvas/ResolutionChangePanelObj/MessagePanel";

struct Environment {
  const char* name;
  // Spoils the folder before the game starts; gives the folder the game is pointed at.
  std::function<std::string(const std::string& dir, World& w)> spoil;
  const char* says;        // what the one notice says; nullptr: the game saves as usual
  const char* stderrSays;  // what standard error says once, or nullptr
};

std::ostream& operator<<(std::ostream& os, const Environment& e) { return os << e.name; }

// Every write step of the storage fails with this cause.
void FailEveryWrite(World& w, int err) {
  w.services.storage->failAt = [](Storage::Step) { return true; };
  w.services.storage->failErrno = err;
}

bool RunAsRoot() { return ::geteuid() == 0; }

std::map<std::string, std::string> FilesIn(const std::string& dir) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().filename() != Storage::kLockName)
      files[e.path().string()] = Storage(dir).ReadText(e.path().string()).value_or("<unreadable>");
  return files;
}

class BadEnvironmentTest : public GameFixture, public testing::WithParamInterface<Environment> {
 protected:
  // A game on day 3 with auto battle and auto day, its pages read, saved twice: a save and a backup.
  void PrepareSave() {
    BootAfterOpening([](SaveData& r) {
      r.NowDay = r.MaxDay = 3;
      r.BAuto = r.DAuto = true;
      for (int& t : r.Tutorial) t = 1;
    });
    record().Money = 777;
    ASSERT_TRUE(save().Save(record()));
    world.reset();
    ASSERT_TRUE(fs::exists(SavePath() + SaveJson::kBackupSuffix));
  }
  void TearDown() override {
    world.reset();
    ::chmod(dirPath().c_str(), 0755);
  }
};

TEST_P(BadEnvironmentTest, TheGameSaysOnceThatItCannotSavePlaysOnAndLosesNothing) {
  const Environment& env = GetParam();
  ASSERT_NO_FATAL_FAILURE(PrepareSave());
  const std::string blocked = dirPath() + "/blocked";
  ASSERT_TRUE(Storage(dirPath()).WriteTextAtomic(blocked, "not a folder"));
  const auto before = FilesIn(dirPath());
  std::string folder;

  testing::internal::CaptureStderr();
  Boot(1, [&](World& w) {
    folder = env.spoil(dirPath(), w);
    w.services.storage->SetDataDir(folder);
  });
  const std::string err = testing::internal::GetCapturedStderr();
  const int startDay = record().NowDay;
  // A folder that fails at start is known at start; a full disk only at the first save point.
  EXPECT_EQ(save().SavingEnabled(), env.stderrSays == nullptr) << env.name;

  // The bot plays a day's worth of save points; each time the notice comes up it is counted.
  Autoplay bot(*world);
  int notices = 0;
  std::string said;
  bool shown = false;
  for (int f = 0; f < 4000; ++f) {
    const bool now = world->Find(kPanel)->activeInHierarchy();
    if (now && !shown) {
      ++notices;
      said = world->Find(std::string(kPanel) + "/MessageBox/MessageTx")->GetComponent<Text>()->text;
    }
    shown = now;
    bot.AfterFrame();
    world->StepFrames(1);
  }
  EXPECT_GT(record().NowDay, startDay) << env.name << ": the game played on";

  if (env.says) {
    EXPECT_EQ(notices, 1) << env.name << ": said once";
    EXPECT_NE(said.find(env.says), std::string::npos) << env.name << ": " << said;
    EXPECT_FALSE(save().Save(record())) << env.name;
  } else {
    EXPECT_EQ(notices, 0) << env.name << ": " << said;
    EXPECT_TRUE(save().SavingEnabled()) << env.name;
    auto written = Storage(folder).ReadText(folder + "/savedata.json");
    ASSERT_TRUE(written) << env.name << ": the game saved into the new folder";
    EXPECT_EQ(ParseSaveData(*written)->NowDay, record().NowDay) << env.name;
  }
  if (env.stderrSays) {
    size_t count = 0;
    for (size_t at = err.find(env.stderrSays); at != std::string::npos; at = err.find(env.stderrSays, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << env.name << ": " << err;
  }
  world.reset();
  ::chmod(dirPath().c_str(), 0755);
  EXPECT_EQ(FilesIn(dirPath()), before) << env.name << ": what was there is as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, BadEnvironmentTest,
    testing::Values(
        // chmod does not stop root; run as root, the storage is told the folder refuses writes.
        Environment{"ReadOnlyFolder",
                    [](const std::string& dir, World& w) {
                      if (RunAsRoot())
                        FailEveryWrite(w, EACCES);
                      else
                        ::chmod(dir.c_str(), 0555);
                      return dir;
                    },
                    "書き込み禁止", "cannot write to the data folder"},
        Environment{"ReadOnlyDisk",
                    [](const std::string& dir, World& w) {
                      FailEveryWrite(w, EROFS);
                      return dir;
                    },
                    "書き込み禁止", "cannot write to the data folder"},
        Environment{"FileInTheFoldersPlace", [](const std::string& dir, World&) { return dir + "/blocked"; },
                    "データフォルダを作れない", "cannot write to the data folder"},
        // The folder takes the claim, then the disk is full at the first save point.
        Environment{"DiskFull",
                    [](const std::string& dir, World& w) {
                      w.services.storage->failAt = [](Storage::Step s) { return s == Storage::Step::Write; };
                      w.services.storage->failErrno = ENOSPC;
                      return dir;
                    },
                    "空き容量", nullptr},
        Environment{"MissingFolder", [](const std::string& dir, World&) { return dir + "/new/kagura"; }, nullptr,
                    nullptr}),
    [](const testing::TestParamInfo<Environment>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kagura
