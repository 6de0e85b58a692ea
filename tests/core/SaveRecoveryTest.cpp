/*
 * Plays starts and saves on a folder in a bad state, and checks which record is played, what stays
 * on disk and what the player is told. TwoSaves gives the file and the backup different Money, so
 * the Money after a start tells which of them was used. The damage is done with plain file calls
 * between two starts, or through the storage hooks failAt, failErrno and readError. Those are set
 * in Boot's callback when the start itself has to meet the failure, and on the running world when
 * only a later save should. Whatever was put aside is found by its name's prefix: broken-,
 * original- or link-.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
    // The boot writes the first-run record. Saving 500 makes that record the backup, and saving
    // 900 then makes the 500 file the backup.
    Boot();
    record().Money = 500;
    ASSERT_TRUE(save().Save(record()));
    record().Money = 900;
    ASSERT_TRUE(save().Save(record()));
    ASSERT_EQ(ParseSaveData(FileText(".bak").value_or(""))->Money, 500);
  }
  // The files of the data folder whose names start with prefix.
  std::vector<std::string> Named(const std::string& prefix) const {
    // The directory is walked in no fixed order, so callers check that there is just one name
    // before they use the first.
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dirPath()))
      if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path().string());
    return out;
  }
  std::string Contents(const std::string& path) const { return Storage(dirPath()).ReadText(path).value_or("<none>"); }
  bool MessageShown() { return Overlay("MessagePanel")->activeSelf(); }
  std::string Message() { return Overlay("MessagePanel/MessageBox/MessageTx")->GetComponent<Text>()->text; }
  // The first-run record as the parser reads it, for comparing whole records.
  static bool IsFirstRun(const SaveData& d) {
    // The options of the first items are drawn at random, so the day, the money and the item
    // counts are compared instead of the whole record.
    return d.NowDay == 1 && d.Money == 0 && d.GetItemList.size() == 8 && d.GetItemSum == 8;
  }
};

// A start that finds no save but a good backup was stopped between the two (or lost the file):
// it restores the backup and says so. Only a folder holding nothing usable is a first start.
TEST_F(SaveRecoveryTest, MissingFileWithAGoodBackupIsRestoredNeverANewGame) {
  struct Case {
    const char* name;
    std::function<void(const std::string& backup)> backup;
    int money;         // the record played; -1 a first run
    const char* says;  // nullptr: nothing said
  };
  const Case cases[] = {
      {"a good backup", [](const std::string&) {}, 500, "見つからなかったため、バックアップから復元"},
      {"no backup", [](const std::string& b) { fs::remove(b); }, -1, nullptr},
      {"a damaged backup", [](const std::string& b) { std::ofstream(b) << "{\"Money\":"; }, -1, "新しく始めます"},
  };
  for (const Case& c : cases) {
    FreshDir();
    TwoSaves();
    // The run has to end before its files are changed, so that nothing holds the folder when the
    // next one starts.
    world.reset();
    fs::remove(SavePath());
    const std::string backupPath = SavePath() + ".bak";
    c.backup(backupPath);
    // Read before the boot, which moves a damaged backup to another name.
    const std::string backup = Contents(backupPath);
    Boot();
    if (c.money < 0) {
      EXPECT_TRUE(IsFirstRun(record())) << c.name;
    } else {
      EXPECT_EQ(record().Money, c.money) << c.name;
      EXPECT_EQ(*FileText(), backup) << c.name << ": the backup's record is the save again";
    }
    EXPECT_EQ(MessageShown(), c.says != nullptr) << c.name;
    if (c.says) EXPECT_NE(Message().find(c.says), std::string::npos) << c.name << ": " << Message();
    // One copy is expected only where something was said and a first run followed, which is the
    // damaged backup. A good backup stays where it is, and an absent one leaves nothing to put
    // aside.
    EXPECT_EQ(Named("savedata.json.bak.broken-").size(), c.says && c.money < 0 ? 1u : 0u) << c.name;
  }
}

TEST_F(SaveRecoveryTest, DirectorySyncFailureStillCountsAsWritten) {
  Boot();
  world->StepSeconds(0.2f);
  // By the time the directory is synced the new file already stands under its name, so the save
  // counts as done and the player is not alarmed.
  world->services.storage->failAt = [](Storage::Step s) { return s == Storage::Step::SyncDir; };
  record().Money = 77;
  EXPECT_TRUE(save().Save(record()));
  EXPECT_EQ(ParseSaveData(*FileText())->Money, 77);
  EXPECT_FALSE(MessageShown());
}

TEST_F(SaveRecoveryTest, DamagedFileThatCannotBeMovedIsCopiedOrLeftUntouched) {
  struct Case {
    const char* name;
    std::function<bool(Storage::Step)> fail;
    bool saves;
  };
  // In the first case only the move fails, and a copy can still be written. In the second Open
  // fails too, so no copy can be made and the damaged text exists in one place only.
  const Case cases[] = {
      {"the move fails: copied aside, then replaced", [](Storage::Step s) { return s == Storage::Step::Move; }, true},
      {"move and copy fail: never written over",
       [](Storage::Step s) { return s == Storage::Step::Move || s == Storage::Step::Open; }, false},
  };
  for (const Case& c : cases) {
    FreshDir();
    TwoSaves();
    const std::string damaged = "{\"AudioVol\":[30,10";
    WriteFile(SavePath(), damaged);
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
      // The storage works again, yet the save must still be refused: the decision taken at load
      // holds for the whole run. Otherwise this save would replace the only copy of the damaged
      // file.
      world->services.storage->failAt = nullptr;
      EXPECT_FALSE(save().Save(record())) << c.name;
      EXPECT_EQ(FileText().value_or(""), damaged) << c.name;
      EXPECT_NE(Message().find("セーブせずに遊びます"), std::string::npos) << c.name;
    }
    // An ordinary save turns the current file into the backup. Here that would put the damaged
    // text over the last good record.
    EXPECT_EQ(ParseSaveData(FileText(".bak").value_or(""))->Money, 500) << c.name << ": the backup is untouched";
  }
}

TEST_F(SaveRecoveryTest, RepairThatDropsDataKeepsTheOriginalAndTellsOnce) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> edit;
    bool drops;
  };
  // Captures copies, because the returned edit outlives the parameters. If the text to replace is
  // not found, find gives npos and replace throws std::out_of_range, so a case cannot pass without
  // having changed the file.
  auto replace = [](const std::string& from, const std::string& to) {
    return [from, to](std::string& text) { text.replace(text.find(from), from.size(), to); };
  };
  // The patterns rely on the exact bytes of a first-run file. The one for the item level runs on
  // to the Name because each item has "Lv":1, and only the Name tells item 3 from the others.
  const Case cases[] = {
      {"an item of an unknown kind", replace("\"Name\":3,", "\"Name\":999,"), true},
      {"an unknown option", replace("\"OpList\":[12]", "\"OpList\":[12,55]"), true},
      {"an item level beyond the loot's",
       replace("\"Lv\":1,\"Rank\":0,\"SkNo1\":-1,\"SkEff1\":0,\"SkNo2\":-1,"
               "\"SkEff2\":0,\"Name\":3",
               "\"Lv\":100000,\"Rank\":0,\"SkNo1\":-1,\"SkEff1\":0,\"SkNo2\":-1,"
               "\"SkEff2\":0,\"Name\":3"),
       true},
      {"more items than play ever holds",
       [](std::string& text) {
         // Each added item ends with a comma and goes in front of the first, so the list stays
         // valid JSON. With the eight already there it is eight over the limit, and numbers from
         // 100 up clash with none of them.
         std::string more;
         for (size_t k = 0; k < kMaxSavedItems; ++k)
           more += R"({"No":)" + std::to_string(100 + k) + R"(,"Lv":1,"Rank":0,"Name":1,"OpList":[]},)";
         // 15 is the length of "GetItemList":[ with its quotes, so the text goes in right after
         // the bracket.
         text.insert(text.find("\"GetItemList\":[") + 15, more);
       },
       true},
      {"an older file with short lists", replace("\"Tutorial\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]", "\"Tutorial\":[0]"),
       false},
  };
  for (const Case& c : cases) {
    FreshDir();
    // Scripted so that item 0 surely has option 12, which one of the edits looks for.
    Boot(1, [](World& w) { w.random.ScriptInts({12, 0, 19, 3, 7, 5, 18, 9}); });
    std::string text = *FileText();
    c.edit(text);
    WriteFile(SavePath(), text);
    Boot();
    auto originals = Named("savedata.json.original-");
    // Filling up a short list loses nothing, so there is no copy and no message, and the longer
    // list reaches the file only with the next save.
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
    // Repair returns false for the record now on disk, so the next start finds nothing to drop and
    // neither makes a second copy nor speaks again.
    EXPECT_FALSE(SaveJson::Repair(written)) << c.name << ": the repaired record is written";
    Boot();
    EXPECT_FALSE(MessageShown()) << c.name << ": told once";
    // Several saves replace both the file and its backup, so the copy put aside is then the only
    // place that still has the original text.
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
    // Reading still works but no file can be opened for writing, so the backup can be loaded and
    // not restored to the save's path.
    w.services.storage->failAt = [](Storage::Step s) { return s == Storage::Step::Open; };
    w.services.storage->failErrno = ENOSPC;
  });
  EXPECT_EQ(record().Money, 500) << "the backup's record, not an empty one";
  EXPECT_EQ(record().GetItemList.size(), 8u);
  EXPECT_GE(record().NowDay, 1);
  EXPECT_NE(Message().find("バックアップから復元"), std::string::npos);
  // Both facts have to be in the one message: the backup is being played, and it could not be
  // written back.
  EXPECT_NE(Message().find("書き込めませんでした"), std::string::npos);
  // The hook is still set, so this save fails as well. It must not have touched the backup before
  // it gives up.
  record().Money = 0;
  EXPECT_FALSE(save().Save(record()));
  EXPECT_EQ(*FileText(".bak"), backup) << "a good backup is never written over with less";
  // The damaged file stayed in place under a second name: the next start restores again.
  Boot();
  // This world has no hook, so the restore that failed before now goes through.
  EXPECT_EQ(record().Money, 500);
  EXPECT_NE(Message().find("バックアップから復元"), std::string::npos);
  auto kept = Named("savedata.json.broken-");
  ASSERT_EQ(kept.size(), 1u) << "kept once, however often the restore had to start over";
  EXPECT_EQ(Contents(kept[0]), "garbage");
  EXPECT_EQ(ParseSaveData(FileText().value_or(""))->Money, 500);
}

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
  // A read-only disk and a forbidden folder share one text, only a full disk speaks of free space,
  // and any other error here gets the general text.
  for (const Case& c : {Case{EROFS, "書き込み禁止", "空き容量"}, Case{EACCES, "書き込み禁止", "空き容量"},
                        Case{ENOSPC, "空き容量", "書き込み禁止"}, Case{EIO, "書き込めません", "空き容量"}}) {
    // A new world on the same folder: the failed saves left it usable, and a fresh run has not yet
    // reported anything, so each cause is shown again.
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

// Without its backup the save still goes on: the file is replaced by the same rename as ever,
// so the previous good file stays whole until the new one is in place. Told once.
TEST_F(SaveRecoveryTest, BackupThatCannotBeWrittenNeverStopsTheSave) {
  Boot();
  world->StepSeconds(0.2f);
  // Counts Open steps only, because && stops before the increment for any other step. The backup's
  // is number 1 and fails; the save file's is number 2 and passes.
  int writes = 0;
  // The first write of a save is the backup's.
  world->services.storage->failAt = [&](Storage::Step s) { return s == Storage::Step::Open && ++writes == 1; };
  record().Money = 31;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(save().Save(record()));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ParseSaveData(*FileText())->Money, 31) << "saved all the same";
  // The boot's own first write made no backup, so the failed one leaves none at all.
  EXPECT_FALSE(FileText(".bak"));
  EXPECT_TRUE(MessageShown());
  EXPECT_NE(Message().find("バックアップを書き込めませんでした"), std::string::npos) << Message();
  EXPECT_NE(err.find("cannot write the backup"), std::string::npos) << err;
  // Closing the box lets the check at the end tell a new message from the old one.
  Tap(Overlay("MessagePanel/MessageBox/OkButton"));
  ASSERT_FALSE(MessageShown());
  record().Money = 32;
  EXPECT_TRUE(save().Save(record()));
  // The count is past 1, so no write fails any more, and the file with 31 becomes the backup of
  // the save with 32.
  EXPECT_EQ(ParseSaveData(FileText(".bak").value_or(""))->Money, 31) << "the backup is written again";
  EXPECT_FALSE(MessageShown()) << "said once";
}

// A folder, a pipe or a link where the backup goes is moved aside as one at the save's path;
// the saves go on, and nothing is written through the link.
TEST_F(SaveRecoveryTest, SomethingOtherThanAFileAtTheBackupIsMovedAsideAndSavesGoOn) {
  struct Case {
    const char* name;
    std::function<void(const std::string&, const std::string& outside)> make;
  };
  const Case cases[] = {
      {"a folder", [](const std::string& p, const std::string&) { fs::create_directory(p); }},
      {"a pipe", [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"a link", [](const std::string& p, const std::string& outside) { fs::create_symlink(outside, p); }},
  };
  for (const Case& c : cases) {
    FreshDir();
    // A folder of its own, so the link points outside the data folder and a write through it would
    // change the player's file.
    TempDir elsewhere;
    const std::string outside = elsewhere.path() + "/mine.json";
    std::ofstream(outside) << "the player's own file";
    // Makes a real save and backup first; only the backup is then swapped for the odd entry.
    TwoSaves();
    fs::remove(SavePath() + ".bak");
    c.make(SavePath() + ".bak", outside);
    record().Money = 1200;
    EXPECT_TRUE(save().Save(record())) << c.name;
    // symlink_status looks at the entry itself. Without it a link to a regular file would pass as
    // one.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SavePath() + ".bak"))) << c.name;
    // The file held 900 when the save began, so that is what goes to the backup while 1200 goes to
    // the file.
    EXPECT_EQ(ParseSaveData(FileText(".bak").value_or(""))->Money, 900) << c.name;
    EXPECT_EQ(ParseSaveData(FileText().value_or(""))->Money, 1200) << c.name;
    EXPECT_EQ(Named("savedata.json.bak.broken-").size(), 1u) << c.name;
    EXPECT_EQ(Contents(outside), "the player's own file") << c.name;
    EXPECT_FALSE(MessageShown()) << c.name;
  }
}

// A file that cannot be opened is not damaged: it is left as it is, the game names the cause
// and plays without saving, on the backup's record.
TEST_F(SaveRecoveryTest, UnreadableSaveIsLeftUntouchedAndTheRunDoesNotSave) {
  struct Case {
    const char* name;
    int err;  // through the storage's read seam; 0: the file's mode is 000
    const char* says;
  };
  for (const Case& c :
       {Case{"permissions", EACCES, "読み取りの許可がありません"},
        Case{"an I/O error", EIO, "ディスクの読み込みエラー"}, Case{"mode 000", 0, "読み取りの許可がありません"}}) {
    if (c.err == 0 && ::geteuid() == 0) continue;  // root reads any mode; the seam cases stand for it
    // Each case starts clean, so the copies and messages of one cannot count for the next.
    FreshDir();
    TwoSaves();
    world.reset();
    // Both texts are taken now, while the file can still be read, for comparison at the end.
    const std::string main = *FileText(), backup = *FileText(".bak");
    if (c.err == 0) ::chmod(SavePath().c_str(), 0);
    testing::internal::CaptureStderr();
    Boot(1, [&](World& w) {
      const std::string path = SavePath();
      // The hook returns the error for the save's path and 0, meaning read as usual, for any
      // other, so the backup stays readable. It outlives this callback and therefore holds copies
      // of the path and the error.
      w.services.storage->readError = [path, err = c.err](const std::string& p) { return p == path ? err : 0; };
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(save().SavingEnabled()) << c.name;
    EXPECT_EQ(record().Money, 500) << c.name << ": the backup's record is played";
    EXPECT_NE(Message().find("開けませんでした"), std::string::npos) << c.name << ": " << Message();
    EXPECT_NE(Message().find(c.says), std::string::npos) << c.name << ": " << Message();
    EXPECT_NE(err.find("cannot read " + SavePath()), std::string::npos) << c.name << ": " << err;
    // A record that differs from both files, so any write would show in the comparisons below.
    record().Money = 3;
    EXPECT_FALSE(save().Save(record())) << c.name;
    // The run ends before the mode is restored, so it gets no chance to write once the file is
    // accessible again.
    world.reset();
    ::chmod(SavePath().c_str(), 0644);
    EXPECT_EQ(Contents(SavePath()), main) << c.name << ": never moved nor written";
    EXPECT_EQ(Contents(SavePath() + ".bak"), backup) << c.name;
    EXPECT_TRUE(Named("savedata.json.broken-").empty()) << c.name;
    Boot();
    // 900 is the file's own Money; 500 would mean that the backup had been put in its place.
    EXPECT_EQ(record().Money, 900) << c.name << ": readable again, the save is there";
  }
}

// A link at the save's path is never followed, for reading or writing: it is kept aside as it
// is and the backup's record is restored in its place.
TEST_F(SaveRecoveryTest, LinkAtTheSaveIsNeverFollowedAndKeptAside) {
  TempDir elsewhere;
  const std::string outside = elsewhere.path() + "/linked.json";
  TwoSaves();
  // A complete, valid record, so following the link would succeed and show as Money 4321. Only
  // refusing the link itself leads to the backup's 500.
  SaveData linked = record();
  linked.Money = 4321;
  std::ofstream(outside) << SerializeSaveData(linked);
  world.reset();
  fs::remove(SavePath());
  fs::create_symlink(outside, SavePath());
  Boot();
  EXPECT_EQ(record().Money, 500) << "the backup, not the linked file";
  EXPECT_NE(Message().find("リンク"), std::string::npos) << Message();
  EXPECT_NE(Message().find("バックアップから復元"), std::string::npos) << Message();
  auto kept = Named("savedata.json.link-");
  ASSERT_EQ(kept.size(), 1u);
  // The link itself was moved, not a copy of what it points to, so the player can still see where
  // it led.
  EXPECT_TRUE(fs::is_symlink(kept[0]));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SavePath())));
  // These saves go to the regular file now in place and to its backup; the linked file must keep
  // its 4321.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(save().Save(record()));
  EXPECT_EQ(ParseSaveData(Contents(outside))->Money, 4321) << "nothing written through the link";
}

}  // namespace
}  // namespace kagura
