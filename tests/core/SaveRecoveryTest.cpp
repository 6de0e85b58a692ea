/*
 * Plays starts and saves in which the save file or the disk lets the game down, and checks three
 * things: which record is played, which files remain, and what the message panel tells the player.
 * Most tests build a known pair of files, damage one, and boot again on the same folder, since
 * recovery happens during the start. Disk failures come from the failAt hook, with failErrno as
 * the reported cause. A hook meant for the start itself has to go in through Boot's callback,
 * while one set on world afterwards affects later saves. The rule behind the tests is that a file
 * holding the player's progress is kept under some name before anything replaces it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Ui.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

namespace fs = std::filesystem;

// Starts that find the save missing, damaged, partly unreadable or unwritable.
class SaveRecoveryTest : public GameFixture {
 protected:
  // A run with two saves behind it: the file holds Money 900, the backup Money 500.
  void TwoSaves() {
    // The boot file holds Money 0. The first save pushes it into the backup, and the second pushes
    // 500 there, so two saves are needed before the backup differs from a new game.
    Boot();
    record().Money = 500;
    ASSERT_TRUE(save().Save(record()));
    record().Money = 900;
    ASSERT_TRUE(save().Save(record()));
    // Checks the starting state the tests rely on. A failing ASSERT in this helper leaves the
    // helper only; the calling test carries on.
    ASSERT_EQ(ParseSaveData(FileText(".bak").value_or(""))->Money, 500);
  }
  // The files of the data folder whose names start with prefix.
  std::vector<std::string> Named(const std::string& prefix) const {
    std::vector<std::string> out;
    // Returns full paths, ready for Contents. The iteration order is unspecified, so callers check
    // that there is one match before they use the first.
    for (auto& e : fs::directory_iterator(dirPath()))
      if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path().string());
    return out;
  }
  // Reads through a Storage of its own, apart from the world's, whose hook may be failing steps.
  // The placeholder text makes a missing file fail a comparison instead of dereferencing an empty
  // optional.
  std::string Contents(const std::string& path) const { return Storage(dirPath()).ReadText(path).value_or("<none>"); }
  bool MessageShown() { return Overlay("MessagePanel")->activeSelf(); }
  std::string Message() { return Overlay("MessagePanel/MessageBox/MessageTx")->GetComponent<Text>()->text; }
  // The first-run record as the parser reads it, for comparing whole records.
  static bool IsFirstRun(const SaveData& d) {
    // Looks at four fields. Money alone already tells a new game from TwoSaves, which leaves 500
    // or 900 behind.
    return d.NowDay == 1 && d.Money == 0 && d.GetItemList.size() == 8 && d.GetItemSum == 8;
  }
};

// A missing file is treated differently from a damaged one: the backup is not restored, it is
// renamed so the new game's saves cannot replace it.
TEST_F(SaveRecoveryTest, MissingFileIsAFirstRunAndTheOldBackupIsKeptAside) {
  TwoSaves();
  const std::string oldBackup = *FileText(".bak");
  fs::remove(SavePath());
  Boot();
  EXPECT_TRUE(IsFirstRun(record())) << "a deleted save means a new game";
  EXPECT_FALSE(MessageShown()) << "a missing file is no damage";
  auto kept = Named("savedata.json.bak.old-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Contents(kept[0]), oldBackup);
  // Every save puts the previous file into .bak, so several in a row would overwrite the old
  // backup if it still had that name.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(save().Save(record()));
  EXPECT_EQ(Contents(kept[0]), oldBackup) << "later saves never reach the kept backup";
}

TEST_F(SaveRecoveryTest, DirectorySyncFailureStillCountsAsWritten) {
  Boot();
  world->StepSeconds(0.2f);
  // By this step the new file already carries its name, as the read below shows, so the save
  // counts as done and no message appears.
  world->services.storage->failAt = [](Storage::Step s) { return s == Storage::Step::SyncDir; };
  record().Money = 77;
  EXPECT_TRUE(save().Save(record()));
  EXPECT_EQ(ParseSaveData(*FileText())->Money, 77);
  EXPECT_FALSE(MessageShown());
}

TEST_F(SaveRecoveryTest, DamagedFileThatCannotBeMovedIsCopiedOrLeftUntouched) {
  struct Case {
    const char* name;
    // Decides which steps fail during the start. Copying has to open a new file, so failing Open
    // as well as Move blocks both ways of setting the damaged file aside.
    std::function<bool(Storage::Step)> fail;
    bool saves;
  };
  const Case cases[] = {
      {"the move fails: copied aside, then replaced", [](Storage::Step s) { return s == Storage::Step::Move; },
       true},
      {"move and copy fail: never written over",
       [](Storage::Step s) { return s == Storage::Step::Move || s == Storage::Step::Open; }, false},
  };
  for (const Case& c : cases) {
    FreshDir();
    TwoSaves();
    const std::string damaged = "{\"AudioVol\":[30,10";
    WriteFile(SavePath(), damaged);
    // Installed before the start runs, because the damaged file is found and moved while the game
    // loads.
    Boot(1, [&](World& w) { w.services.storage->failAt = c.fail; });
    EXPECT_EQ(record().Money, 500) << c.name << ": the backup is played";
    EXPECT_EQ(save().SavingEnabled(), c.saves) << c.name;
    auto copies = Named("savedata.json.broken-");
    if (c.saves) {
      ASSERT_EQ(copies.size(), 1u) << c.name;
      EXPECT_EQ(Contents(copies[0]), damaged) << c.name;
      EXPECT_EQ(ParseSaveData(FileText().value_or(""))->Money, 500) << c.name << ": restored in place";
    } else {
      EXPECT_TRUE(copies.empty()) << c.name;
      // The hook is removed first, so the refusal that follows comes from saving being switched
      // off and not from an injected failure.
      world->services.storage->failAt = nullptr;
      EXPECT_FALSE(save().Save(record())) << c.name;
      EXPECT_EQ(FileText().value_or(""), damaged) << c.name;
      EXPECT_NE(Message().find("セーブせずに遊びます"), std::string::npos) << c.name;
    }
    EXPECT_EQ(ParseSaveData(FileText(".bak").value_or(""))->Money, 500) << c.name << ": the backup is untouched";
  }
}

TEST_F(SaveRecoveryTest, RepairThatDropsDataKeepsTheOriginalAndTellsOnce) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> edit;
    // True when the repair has to throw something away. Filling up a short list loses nothing, so
    // that case expects no kept original, no message and no write.
    bool drops;
  };
  // The inner lambda captures copies, because the parameters are references to temporaries that
  // are gone by the time edit runs. It changes the first match only, and text that is not found
  // makes std::string::replace throw, so a changed file format shows up at once.
  auto replace = [](const std::string& from, const std::string& to) {
    return [from, to](std::string& text) { text.replace(text.find(from), from.size(), to); };
  };
  const Case cases[] = {
      {"an item of an unknown kind", replace("\"Name\":3,", "\"Name\":999,"), true},
      {"an unknown option", replace("\"OpList\":[12]", "\"OpList\":[12,55]"), true},
      {"an item level beyond the loot's", replace("\"Lv\":1,\"Rank\":0,\"SkNo1\":-1,\"SkEff1\":0,\"SkNo2\":-1,"
                                                  "\"SkEff2\":0,\"Name\":3",
                                                  "\"Lv\":100000,\"Rank\":0,\"SkNo1\":-1,\"SkEff1\":0,\"SkNo2\":-1,"
                                                  "\"SkEff2\":0,\"Name\":3"),
       true},
      {"an older file with short lists", replace("\"Tutorial\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]", "\"Tutorial\":[0]"),
       false},
  };
  for (const Case& c : cases) {
    FreshDir();
    // The scripted draws give item 0 the option 12, which the unknown option case searches for in
    // the file.
    Boot(1, [](World& w) { w.random.ScriptInts({12, 0, 19, 3, 7, 5, 18, 9}); });
    std::string text = *FileText();
    c.edit(text);
    WriteFile(SavePath(), text);
    Boot();
    auto originals = Named("savedata.json.original-");
    if (!c.drops) {
      EXPECT_TRUE(originals.empty()) << c.name;
      EXPECT_FALSE(MessageShown()) << c.name;
      EXPECT_EQ(*FileText(), text) << c.name << ": nothing written at load";
      continue;
    }
    ASSERT_EQ(originals.size(), 1u) << c.name;
    EXPECT_EQ(Contents(originals[0]), text) << c.name;
    EXPECT_TRUE(MessageShown()) << c.name;
    EXPECT_NE(Message().find("修復"), std::string::npos) << c.name;
    SaveData written = ParseSaveData(*FileText()).value_or(SaveData{});
    // Repair returning false shows that the written record has nothing left to drop, which is why
    // the next boot stays silent.
    EXPECT_FALSE(SaveJson::Repair(written)) << c.name << ": the repaired record is written";
    Boot();
    EXPECT_FALSE(MessageShown()) << c.name << ": told once";
    for (int i = 0; i < 3; ++i) save().Save(record());
    EXPECT_EQ(Named("savedata.json.original-").size(), 1u) << c.name;
    EXPECT_EQ(Contents(originals[0]), text) << c.name << ": still there after later saves";
  }
}

TEST_F(SaveRecoveryTest, RestoredBackupIsPlayedEvenWhenItCannotBeWrittenBack) {
  TwoSaves();
  WriteFile(SavePath(), "garbage");
  const std::string backup = *FileText(".bak");
  Boot(1, [](World& w) {
    // Failing Open stops writes, yet the backup can still be read and the damaged file can still
    // be moved away. The start ends with a good record in memory and no save file.
    w.services.storage->failAt = [](Storage::Step s) { return s == Storage::Step::Open; };
    w.services.storage->failErrno = ENOSPC;
  });
  EXPECT_EQ(record().Money, 500) << "the backup's record, not an empty one";
  EXPECT_EQ(record().GetItemList.size(), 8u);
  EXPECT_GE(record().NowDay, 1);
  EXPECT_NE(Message().find("バックアップから復元"), std::string::npos);
  EXPECT_NE(Message().find("書き込めませんでした"), std::string::npos);
  // A record with less in it than the backup. If this save went through its backup step, the one
  // good copy would be at risk.
  record().Money = 0;
  EXPECT_FALSE(save().Save(record()));
  EXPECT_EQ(*FileText(".bak"), backup) << "a good backup is never written over with less";
  Boot();
  // The damaged file went aside, so this start finds no save: a new game, the backup kept.
  auto kept = Named("savedata.json.bak.old-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(Contents(kept[0]), backup);
}

// The place is judged by what is there and not just by whether it can be read: opening a pipe for
// reading with no writer waits forever, so a plain open would hang the start.
TEST_F(SaveRecoveryTest, SomethingOtherThanAFileInThePlaceOfTheSaveIsKeptAside) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }},
  };
  for (const Case& c : cases) {
    FreshDir();
    TwoSaves();
    // The name has to be free first, as mkfifo fails on an existing path.
    fs::remove(SavePath());
    c.make(SavePath());
    Boot();
    EXPECT_EQ(record().Money, 500) << c.name;
    EXPECT_EQ(Named("savedata.json.broken-").size(), 1u) << c.name;
    EXPECT_TRUE(fs::is_regular_file(SavePath())) << c.name << ": the restored file is in place";
  }
}

TEST_F(SaveRecoveryTest, WriteFailureMessageNamesTheCause) {
  struct Case {
    int err;
    const char* says;
    const char* not_says;
  };
  // A read-only disk and a denied permission share one text, a full disk has its own, and other
  // errors get a general one. The third field is a text that must be absent, so a message listing
  // every cause would fail.
  for (const Case& c : {Case{EROFS, "書き込み禁止", "空き容量"}, Case{EACCES, "書き込み禁止", "空き容量"},
                        Case{ENOSPC, "空き容量", "書き込み禁止"}, Case{EIO, "書き込めません", "空き容量"}}) {
    // Boots on the same folder each round. The new run reports its failure afresh, although within
    // one run a repeated failure is shown once.
    Boot();
    world->StepSeconds(0.2f);
    world->services.storage->failAt = [](Storage::Step s) { return s == Storage::Step::Open; };
    world->services.storage->failErrno = c.err;
    record().Money = 5;
    EXPECT_FALSE(save().Save(record()));
    EXPECT_NE(Message().find(c.says), std::string::npos) << c.err << ": " << Message();
    EXPECT_EQ(Message().find(c.not_says), std::string::npos) << c.err << ": " << Message();
  }
}

TEST_F(SaveRecoveryTest, BackupThatCannotBeWrittenStopsTheSave) {
  Boot();
  world->StepSeconds(0.2f);
  const std::string first = *FileText();
  int writes = 0;
  // The first write of a save is the backup's.
  world->services.storage->failAt = [&](Storage::Step s) { return s == Storage::Step::Open && ++writes == 1; };
  record().Money = 31;
  EXPECT_FALSE(save().Save(record()));
  EXPECT_EQ(*FileText(), first) << "without its backup the good file stays";
  EXPECT_FALSE(FileText(".bak"));
  EXPECT_TRUE(MessageShown());
}

}  // namespace
}  // namespace kagura
