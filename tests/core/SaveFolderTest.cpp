/*
 * Checks how starts of the game share one data folder: who holds its lock, when leftover
 * temporaries go, and what happens when the folder cannot be written. Tests of whole starts boot a
 * world on the fixture's folder, then compare the live record, the file, captured stderr and the
 * message panel. The lock belongs to a Storage object, so a world or a Storage has to go, or move
 * to another folder, before the next claim can succeed. The last two tests work on Storage alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/App.h"
#include "platform/Ui.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

namespace fs = std::filesystem;

void Put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Looks for ".tmp" anywhere in the name, so both a bare savedata.json.tmp and one with a number
// and hex digits after it count. Subfolders are not searched.
bool AnyTemporary(const std::string& dir) {
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".tmp") != std::string::npos) return true;
  return false;
}

// The data folder as a whole: its lock, its leftovers, and a folder that cannot be used.
class SaveFolderTest : public GameFixture {
 protected:
  // Another copy of the game started on the same folder while the first one runs.
  std::unique_ptr<World> SecondCopy() {
    auto w = std::make_unique<World>();
    // The folder has to be set before BootGame, because the boot claims it and reads the save from
    // it.
    w->services.storage->SetDataDir(dirPath());
    w->services.screen->width = 540;
    w->services.screen->height = 960;
    w->services.screen->safeArea = {0, 0, 540, 960};
    BootGame(*w);
    w->StepFrames(1);
    return w;
  }
  static SaveJson& SaveOf(World& w) { return *w.FindWithTag("GameController")->GetComponent<SaveJson>(); }
  // Looks the panel up in the world it is given, not in the fixture's own, so that it also serves
  // the second copy.
  static GameObject* PanelOf(World& w) {
    return w.Find("GameController/FadeCanvas/ResolutionChangePanelObj/MessagePanel");
  }
  static std::string MessageOf(World& w) {
    return w.Find("GameController/FadeCanvas/ResolutionChangePanelObj/MessagePanel/MessageBox/MessageTx")
        ->GetComponent<Text>()
        ->text;
  }
};

// Both copies live in one process here, so the lock has to tell two Storage objects apart and not
// just two processes.
TEST_F(SaveFolderTest, SecondCopyOnTheFolderPlaysWithoutSavingAndSaysSo) {
  Boot();
  // Saved before the second copy starts, so that a Money of 100 there can only have come from the
  // file; a first-run record has 0.
  record().Money = 100;
  ASSERT_TRUE(save().Save(record()));
  testing::internal::CaptureStderr();
  auto second = SecondCopy();
  const std::string err = testing::internal::GetCapturedStderr();
  SaveJson& other = SaveOf(*second);
  EXPECT_FALSE(other.SavingEnabled());
  EXPECT_EQ(other.SaveDataClass.Money, 100) << "it plays the save it found";
  EXPECT_TRUE(PanelOf(*second)->activeSelf());
  EXPECT_NE(MessageOf(*second).find("すでにゲームが起動"), std::string::npos);
  EXPECT_NE(err.find("already running"), std::string::npos) << err;
  other.SaveDataClass.Money = 5;
  EXPECT_FALSE(other.Save(other.SaveDataClass));
  EXPECT_EQ(ParseSaveData(*FileText())->Money, 100) << "the second copy wrote nothing";
  record().Money = 200;
  EXPECT_TRUE(save().Save(record())) << "the first copy still saves";
  // The lock goes with the run that held it.
  second.reset();
  Boot();
  // Holds only if the first world's storage let go of the lock before the new one claimed it.
  EXPECT_TRUE(save().SavingEnabled());
  EXPECT_EQ(record().Money, 200);
}

TEST_F(SaveFolderTest, LockIsHeldUntilItsStorageGoesOrMovesToAnotherFolder) {
  // Declared first and so destroyed last, after the storages that claim it.
  TempDir other;
  auto first = std::make_unique<Storage>(dirPath());
  Storage second(dirPath());
  // Capturing keeps whatever the refused claims print out of the test's own output; the text is
  // dropped at the end.
  testing::internal::CaptureStderr();
  EXPECT_EQ(first->ClaimDataDir(), Storage::Claim::Ready);
  EXPECT_EQ(first->ClaimDataDir(), Storage::Claim::Ready) << "claiming again is harmless";
  EXPECT_EQ(second.ClaimDataDir(), Storage::Claim::Busy);
  // Moving first to the other folder frees this one, so second turns from Busy to Ready without
  // first being destroyed.
  first->SetDataDir(other.path());
  EXPECT_EQ(second.ClaimDataDir(), Storage::Claim::Ready);
  EXPECT_EQ(first->ClaimDataDir(), Storage::Claim::Ready) << "the other folder is free";
  Storage third(other.path());
  EXPECT_EQ(third.ClaimDataDir(), Storage::Claim::Busy);
  first.reset();
  EXPECT_EQ(third.ClaimDataDir(), Storage::Claim::Ready);
  testing::internal::GetCapturedStderr();
}

TEST_F(SaveFolderTest, TemporariesOfAKilledRunGoOnlyOnceTheLockIsHeld) {
  // The three shapes a temporary may have: the save's and the backup's with a number and hex
  // digits, and a bare .tmp.
  const std::string leftovers[] = {"savedata.json.tmp-4242-0123456789abcdef",
                                   "savedata.json.bak.tmp-7-fedcba9876543210", "savedata.json.tmp"};
  for (auto& name : leftovers) Put(dirPath() + "/" + name, "{\"Money\":1");
  Put(dirPath() + "/notes.txt", "mine");
  {
    Storage holder(dirPath());
    ASSERT_EQ(holder.ClaimDataDir(), Storage::Claim::Ready);
    // Written again after the claim, since claiming may already have removed the first set. From
    // here on they stand for files the holder is still writing.
    for (auto& name : leftovers) Put(dirPath() + "/" + name, "another writer's");
    testing::internal::CaptureStderr();
    Boot();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(save().SavingEnabled());
    for (auto& name : leftovers) EXPECT_TRUE(fs::exists(dirPath() + "/" + name)) << name << " belongs to the holder";
    // The world goes before the holder does at the closing brace, so the next Boot finds the
    // folder free and may clear it.
    world.reset();
  }
  Boot();
  EXPECT_TRUE(save().SavingEnabled());
  EXPECT_FALSE(AnyTemporary(dirPath()));
  EXPECT_TRUE(fs::exists(dirPath() + "/notes.txt")) << "only temporaries are removed";
}

TEST_F(SaveFolderTest, UnwritableFolderPlaysWithoutSavingAndSaysSoOnce) {
  struct Case {
    const char* name;
    int err;  // 0: a regular file stands where the folder should be
    const char* says;
  };
  for (const Case& c : {Case{"read-only folder", EACCES, "書き込み禁止"}, Case{"read-only disk", EROFS, "書き込み禁止"},
                        Case{"a file in the folder's place", 0, "データフォルダを作れない"}}) {
    FreshDir();
    Boot();
    record().Money = 321;
    ASSERT_TRUE(save().Save(record()));
    const std::string saved = *FileText();
    // An empty regular file inside the folder; only the third case uses it, as its data folder.
    const std::string blocked = dirPath() + "/blocked";
    Put(blocked, "");
    testing::internal::CaptureStderr();
    Boot(1, [&](World& w) {
      if (c.err == 0) {
        w.services.storage->SetDataDir(blocked);
        return;
      }
      // Only the Probe step fails, so reading still works and the saved 321 can be played.
      w.services.storage->failAt = [](Storage::Step s) { return s == Storage::Step::Probe; };
      w.services.storage->failErrno = c.err;
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(save().SavingEnabled()) << c.name;
    EXPECT_NE(err.find("cannot write to the data folder"), std::string::npos) << c.name << ": " << err;
    GameObject* panel = Overlay("MessagePanel");
    EXPECT_TRUE(panel->activeSelf()) << c.name;
    EXPECT_NE(MessageOf(*world).find(c.says), std::string::npos) << c.name << ": " << MessageOf(*world);
    // Free space is the advice for a full disk and would mislead in these cases.
    EXPECT_EQ(MessageOf(*world).find("空き容量"), std::string::npos) << c.name;
    // In the third case the data folder is a plain file that can hold no save, so the record
    // starts from Money 0.
    EXPECT_EQ(record().Money, c.err ? 321 : 0) << c.name << ": a readable save is played";
    // Hidden by hand, so that a second report from the refused save would show.
    panel->SetActive(false);
    record().Money = 9;
    EXPECT_FALSE(save().Save(record())) << c.name;
    EXPECT_FALSE(panel->activeSelf()) << c.name << ": said once";
    EXPECT_EQ(*FileText(), saved) << c.name;
  }
}

TEST_F(SaveFolderTest, ExplicitFolderMustWorkWhileTheDefaultOneMayFail) {
  const std::string file = dirPath() + "/plain-file";
  Put(file, "");
  // UseDataDir returns nothing on success and the reason on failure, so false is the good answer
  // here.
  EXPECT_FALSE(Storage().UseDataDir(dirPath() + "/fine/nested")) << "a new folder is created";
  EXPECT_TRUE(fs::is_directory(dirPath() + "/fine/nested"));
  // No folder can be made below a regular file, whoever runs the test.
  auto why = Storage().UseDataDir(file + "/kagura");
  ASSERT_TRUE(why);
  EXPECT_NE(why->find(file), std::string::npos) << *why;

  AppOptions o;
  o.headless = true;
  o.seconds = 0.1;
  o.seed = 3;
  o.dataDir = file + "/kagura";
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(o), 1) << "an explicit folder that cannot be used stops the game";
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(file), std::string::npos) << err;

  // With no explicit folder the game takes the default one, which XDG_DATA_HOME points at the
  // plain file.
  o.dataDir.clear();
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Copied, because setenv may invalidate the pointer getenv returned.
  const std::string saved = xdg ? xdg : "";
  ::setenv("XDG_DATA_HOME", file.c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(o), 0) << "the default folder failing still lets the game run";
  err = testing::internal::GetCapturedStderr();
  // After the setenv above, xdg only tells whether the variable was set at all; its text comes
  // from the copy.
  xdg ? ::setenv("XDG_DATA_HOME", saved.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  EXPECT_NE(err.find("cannot write to the data folder"), std::string::npos) << err;
}

TEST(SaveStorage, WritesNeverGoThroughALinkAtATemporaryName) {
  TempDir dir, outside;
  Storage s(dir.path());
  const std::string file = dir.path() + "/save.json";
  const std::string precious = outside.path() + "/precious";
  Put(precious, "keep me");
  // The plainest temporary name is taken by a link. A writer that opened it would put "new" into
  // precious.
  fs::create_symlink(precious, file + ".tmp");
  ASSERT_TRUE(s.WriteTextAtomic(file, "new"));
  ASSERT_TRUE(s.WriteTextAtomic(file, "newer"));
  EXPECT_EQ(s.ReadText(precious).value_or(""), "keep me");
  EXPECT_EQ(s.ReadText(file).value_or(""), "newer");
  int entries = 0;
  // Counts everything but the planted link, which leaves just save.json.
  for (auto& e : fs::directory_iterator(dir.path())) entries += e.path() != file + ".tmp";
  EXPECT_EQ(entries, 1) << "no temporary is left behind";
}

TEST(SaveStorage, PipesAndFoldersAreNotReadAsText) {
  TempDir dir;
  Storage s(dir.path());
  const std::string pipe = dir.path() + "/pipe", folder = dir.path() + "/folder";
  // Opening a pipe for reading normally blocks until a writer comes, so a plain open would hang
  // the test.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  fs::create_directory(folder);
  EXPECT_FALSE(s.ReadText(pipe)) << "returns at once, with no writer on the pipe";
  EXPECT_FALSE(s.ReadText(folder));
  EXPECT_TRUE(s.Exists(pipe));
  fs::create_symlink(dir.path() + "/nowhere", dir.path() + "/dangling");
  // Exists has to look at the link itself; following it would find no target and answer false.
  EXPECT_TRUE(s.Exists(dir.path() + "/dangling")) << "a dangling link is something in the way";
}

}  // namespace
}  // namespace kagura
