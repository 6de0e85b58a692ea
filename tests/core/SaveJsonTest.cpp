/*
 * Checks the save record against its file: the first-run values and bytes, when a save writes,
 * what it leaves as backup, and how broken or short records are taken up. On the fixture, a second
 * Boot in a test stands for the next start on the same folder and loads what the first one left,
 * unless FreshDir comes between. Storage failures come from failAt, which is asked about a step
 * and makes it fail by returning true. The last test boots nothing: it parses a text and hands the
 * record to SaveJson::Repair.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/SkillItemData.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

using SaveFileTest = GameFixture;

TEST_F(SaveFileTest, FirstStartWritesTheFirstRunRecord) {
  Boot();
  auto text = FileText();
  ASSERT_TRUE(text);
  auto d = ParseSaveData(*text);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Event, std::vector<int>(30, 0));
  EXPECT_EQ(d->Tutorial, std::vector<int>(15, 0));
  EXPECT_EQ(d->EndCon, std::vector<int>(30, 0));
  EXPECT_EQ(d->AudioVol, (std::vector<int>{30, 100}));
  EXPECT_EQ(d->Gra, 0);
  EXPECT_EQ(d->NowDay, 1);
  EXPECT_EQ(d->MaxDay, 4);
  EXPECT_EQ(d->PExp, (std::vector<int>{1, 1}));
  EXPECT_EQ(d->SP, (std::vector<int>{3, 3}));
  EXPECT_EQ(d->RBarEffI, std::vector<int>(5, 1));
  EXPECT_EQ(d->RiUp, std::vector<int>(13, 0));
  // Asserted, not expected, because the entries are indexed right below.
  ASSERT_EQ(d->SaSkillList.size(), 43u);
  ASSERT_EQ(d->MiSkillList.size(), 43u);
  EXPECT_EQ(d->SaSkillList[0], 1);
  EXPECT_EQ(d->MiSkillList[1], 0);
  EXPECT_EQ(d->SaEqipSkill, (std::vector<int>{0, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(d->EquipItemNo, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  ASSERT_EQ(d->GetItemList.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    auto& it = d->GetItemList[size_t(k)];
    EXPECT_EQ(it.No, k);
    EXPECT_EQ(it.Name, k);
    EXPECT_EQ(it.SkNo1, -1);
    ASSERT_EQ(it.OpList.size(), 1u);
    // The option is drawn at random and Boot scripts nothing here, so only its range, 0 to 19, can
    // be checked.
    EXPECT_GE(it.OpList[0], 0);
    EXPECT_LT(it.OpList[0], 20);
  }
  EXPECT_EQ(d->GetItemSum, 8);
  // The file was written before the hub changed the live record, so the one known difference is
  // put into a copy before the two are compared.
  SaveData shown = *d;
  shown.Tutorial[10] = 1;  // the hub has shown the first-launch page since
  EXPECT_EQ(record(), shown) << "the live record is the one read back";
}

TEST_F(SaveFileTest, FirstRunFileBytesWithScriptedOptions) {
  // One number is drawn for each of the eight first items, in order: item 0 gets option 12, item 1
  // option 0, and so on to item 7 with option 9.
  Boot(1, [](World& w) { w.random.ScriptInts({12, 0, 19, 3, 7, 5, 18, 9}); });
  // Adjacent literals join with nothing between them, so this is one line of JSON without spaces.
  // The order of the keys is part of what is checked.
  const std::string want =
      R"({"AudioVol":[30,100],"Gra":0,"Eff":0,"Event":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
      R"("Tutorial":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"EndCon":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
      R"("Review":false,"NowDay":1,"MaxDay":4,"MNowDay":1,"MMaxDay":1,"Maga":0,"Money":0,"PExp":[1,1],"MLv":[1,1],)"
      R"("SP":[3,3],"RTBox":0,"PDead":false,"TimeSpeed":0,"ClearDays":0,"BAuto":false,"DAuto":false,)"
      R"("RBarEffI":[1,1,1,1,1],"RBarEffM":[1,1,1,1,1],"TSUp":[0,0,0,0,0,0,0,0],"RiUp":[0,0,0,0,0,0,0,0,0,0,0,0,0],)"
      R"("SaSkillList":[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
      R"("MiSkillList":[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
      R"("SaEqipSkill":[0,-1,-1,-1,-1,-1,-1,-1,-1],"MiEqipSkill":[0,-1,-1,-1,-1,-1,-1,-1,-1],)"
      R"("EquipItemNo":[0,1,2,3,4,5,6,7],"GetItemList":[)"
      R"({"No":0,"Lv":1,"Rank":0,"SkNo1":-1,"SkEff1":0,"SkNo2":-1,"SkEff2":0,"Name":0,"Lock":0,"OpList":[12]},)"
      R"({"No":1,"Lv":1,"Rank":0,"SkNo1":-1,"SkEff1":0,"SkNo2":-1,"SkEff2":0,"Name":1,"Lock":0,"OpList":[0]},)"
      R"({"No":2,"Lv":1,"Rank":0,"SkNo1":-1,"SkEff1":0,"SkNo2":-1,"SkEff2":0,"Name":2,"Lock":0,"OpList":[19]},)"
      R"({"No":3,"Lv":1,"Rank":0,"SkNo1":-1,"SkEff1":0,"SkNo2":-1,"SkEff2":0,"Name":3,"Lock":0,"OpList":[3]},)"
      R"({"No":4,"Lv":1,"Rank":0,"SkNo1":-1,"SkEff1":0,"SkNo2":-1,"SkEff2":0,"Name":4,"Lock":0,"OpList":[7]},)"
      R"({"No":5,"Lv":1,"Rank":0,"SkNo1":-1,"SkEff1":0,"SkNo2":-1,"SkEff2":0,"Name":5,"Lock":0,"OpList":[5]},)"
      R"({"No":6,"Lv":1,"Rank":0,"SkNo1":-1,"SkEff1":0,"SkNo2":-1,"SkEff2":0,"Name":6,"Lock":0,"OpList":[18]},)"
      R"({"No":7,"Lv":1,"Rank":0,"SkNo1":-1,"SkEff1":0,"SkNo2":-1,"SkEff2":0,"Name":7,"Lock":0,"OpList":[9]}],)"
      R"("GetItemSum":8})";
  EXPECT_EQ(FileText().value_or(""), want);
  EXPECT_EQ(SerializeSaveData(*ParseSaveData(want)), want) << "a valid file round-trips byte for byte";
}

TEST_F(SaveFileTest, SecondStartWritesNothingAndKeepsTheDrawnOptions) {
  Boot(5);
  const std::string first = *FileText();
  int writes = 0;
  // A different seed from the first start, so options drawn again would almost surely differ from
  // those in the file.
  Boot(99, [&](World& w) {
    w.services.storage->failAt = [&](Storage::Step s) {
      // The hook only counts here: each Open adds one, and returning false lets every step go on.
      writes += s == Storage::Step::Open;
      return false;
    };
  });
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(*FileText(), first);
  EXPECT_EQ(record().GetItemList, ParseSaveData(first)->GetItemList) << "options are not drawn again";
  EXPECT_FALSE(FileText(".bak")) << "nothing was saved, so no backup either";
}

TEST_F(SaveFileTest, SaveKeepsThePreviousFileAsBackup) {
  Boot();
  const std::string first = *FileText();
  record().Money = 1234;
  EXPECT_TRUE(save().Save(record()));
  // The backup is the file as it stood before the save, byte for byte, and so still the first-run
  // record.
  EXPECT_EQ(FileText(".bak").value_or(""), first);
  EXPECT_EQ(ParseSaveData(*FileText())->Money, 1234);
}

TEST_F(SaveFileTest, ClosedGuardWritesNothing) {
  Boot();
  const std::string first = *FileText();
  save().SaveEnable = false;
  record().Money = 50;
  EXPECT_FALSE(save().Save(record()));
  EXPECT_EQ(*FileText(), first);
  // A refused save leaves the guard closed, unlike a failed write, which opens it again.
  EXPECT_FALSE(save().SaveEnable);
}

TEST_F(SaveFileTest, FailedWriteReopensTheGuardKeepsTheFileAndTellsThePlayerOnce) {
  Boot();
  world->StepSeconds(0.2f);
  const std::string first = *FileText();
  // Fails the step that would put the new text in the place of the old, so the old file must still
  // be whole.
  world->services.storage->failAt = [](Storage::Step s) { return s == Storage::Step::Rename; };
  record().Money = 77;
  EXPECT_FALSE(save().Save(record()));
  EXPECT_TRUE(save().SaveEnable);
  EXPECT_EQ(*FileText(), first);
  GameObject* panel = Overlay("MessagePanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeSelf());
  // Hidden by hand, so that a second report would be visible.
  panel->SetActive(false);
  EXPECT_FALSE(save().Save(record()));
  EXPECT_FALSE(panel->activeSelf()) << "the same failure is not reported twice in a row";
  // Clearing the hook lets the storage work again; the same run must then be able to save.
  world->services.storage->failAt = nullptr;
  EXPECT_TRUE(save().Save(record()));
  EXPECT_EQ(ParseSaveData(*FileText())->Money, 77);
}

// Counts by prefix because the rest of the name varies. The save's prefix does not match the
// backup's copies, which have ".bak" before ".broken-", so the two are counted apart.
int BrokenCopies(const std::string& dir, const std::string& prefix) {
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) n += e.path().filename().string().starts_with(prefix);
  return n;
}

TEST_F(SaveFileTest, BrokenFileKeptAsideAndBackupUsed) {
  Boot();
  record().Money = 500;
  save().Save(record());
  record().Money = 900;
  save().Save(record());  // the backup now holds Money 500
  // Cut off inside a list, as an interrupted write might leave it, so the parser has to refuse the
  // whole text.
  WriteFile(SavePath(), "{\"AudioVol\":[30,10");
  Boot();
  EXPECT_EQ(record().Money, 500);
  EXPECT_EQ(BrokenCopies(dirPath(), "savedata.json.broken-"), 1);
  EXPECT_EQ(ParseSaveData(*FileText())->Money, 500) << "the restored record is the save file again";
  EXPECT_TRUE(Overlay("MessagePanel")->activeSelf());
}

TEST_F(SaveFileTest, UnusableFileAndBackupStartANewRecordAndKeepBoth) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The second and third cases are valid JSON with one value of the wrong type. That refuses the
  // whole file, while a key that is absent or a number out of range is left to Repair.
  for (const Case& c : {Case{"garbage", "\x01\x02 not json"}, Case{"wrong type", R"({"NowDay":"one"})"},
                        Case{"float for int", R"({"Money":1.5})"}, Case{"not an object", "[1,2,3]"}}) {
    FreshDir();
    WriteFile(SavePath(), c.text);
    // With the backup broken too there is nothing to restore, so a first-run record is the only
    // way on.
    WriteFile(SavePath() + ".bak", "also broken");
    Boot();
    EXPECT_EQ(record().NowDay, 1) << c.name;
    EXPECT_EQ(record().GetItemList.size(), 8u) << c.name;
    EXPECT_EQ(BrokenCopies(dirPath(), "savedata.json.broken-"), 1) << c.name;
    EXPECT_EQ(BrokenCopies(dirPath(), "savedata.json.bak.broken-"), 1) << c.name;
    EXPECT_TRUE(ParseSaveData(FileText().value_or(""))) << c.name;
    EXPECT_TRUE(Overlay("MessagePanel")->activeSelf()) << c.name;
  }
}

TEST_F(SaveFileTest, ItemNumbersNeverRepeatAfterSales) {
  Boot();
  auto& items = record().GetItemList;
  // Items 0 to 7 lose number 3, leaving seven. The next number comes from the GetItemSum counter,
  // which is still 8, and not from the list's size, which would give a second 7.
  items.erase(items.begin() + 3);  // sold
  save().GetItem(false, 0, 0);
  EXPECT_EQ(items.back().No, 8);
  // This removes the item with the highest number, 8. Counting on from the highest one owned would
  // hand out 8 again; the counter gives 9.
  items.pop_back();  // sold again
  save().GetItem(false, 0, 0);
  EXPECT_EQ(items.back().No, 9);
  EXPECT_EQ(record().GetItemSum, 10);
}

TEST_F(SaveFileTest, NoSkillNumberMeansNoBonusWhateverTheSlot) {
  Boot();
  // An effect without a skill: if -1 were used as an index, the 1 would be added to some slot of
  // the grids.
  for (auto& it : record().GetItemList) it.SkEff1 = 1;  // SkNo1 stays -1
  gc().EquipStatusCal(gc().SaEquipStatus, 0);
  gc().EquipStatusCal(gc().MiEquipStatus, 1);
  for (auto* grid : {&gc().SaEquipSkillOpArray, &gc().MiEquipSkillOpArray})
    for (auto& row : *grid) EXPECT_EQ(row, (std::array<int, 2>{0, 0}));
}

TEST(SaveRepair, ShortListsMissingKeysAndBadNumbers) {
  // No world is booted in this test, so the skill and item tables are filled here.
  SkillItemData::FillAll();
  auto parsed =
      ParseSaveData(R"({"Event":[1,1],"SP":[9],"SaSkillList":[4],"MiEqipSkill":[0,99,-5],"EquipItemNo":[3],"Gra":7,)"
                    R"("TimeSpeed":-1,"NowDay":0,"AudioVol":[500,-3],"RiUp":[0,0,0,0,0,0,0,0,0,0,0,0,0,2],)"
                    R"("GetItemList":[{"No":3,"Name":2,"Rank":9,"SkNo1":43,"SkNo2":12,"OpList":[1,20,-1,19]},)"
                    R"({"No":11,"Name":21},{"No":5,"Name":0}],"GetItemSum":2})");
  ASSERT_TRUE(parsed);
  SaveData d = *parsed;
  SaveJson::Repair(d);
  EXPECT_EQ(d.Event.size(), 30u);
  EXPECT_EQ(d.Event[1], 1) << "present entries are kept";
  EXPECT_EQ(d.Tutorial, std::vector<int>(15, 0)) << "a missing list gets its first-run values";
  // Padding goes by position: the 9 stays and the second entry takes its first-run value, 3.
  EXPECT_EQ(d.SP, (std::vector<int>{9, 3}));
  ASSERT_EQ(d.SaSkillList.size(), 43u);
  EXPECT_EQ(d.SaSkillList[0], 4);
  EXPECT_EQ(d.MiSkillList[0], 1);
  EXPECT_EQ(d.RBarEffM, std::vector<int>(5, 1));
  EXPECT_EQ(d.RiUp.size(), 14u) << "a longer list keeps its extra entries";
  // 99 and -5 are no skill numbers and become -1; the six absent slots are filled with -1 as well.
  EXPECT_EQ(d.MiEqipSkill, (std::vector<int>{0, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(d.SaEqipSkill, std::vector<int>(9, 0)) << "a missing key keeps the built value";
  // Positions 1 to 7 get their first-run values, even though 3 then stands twice.
  EXPECT_EQ(d.EquipItemNo, (std::vector<int>{3, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(d.Gra, 0);
  EXPECT_EQ(d.TimeSpeed, 0);
  EXPECT_EQ(d.NowDay, 1);
  // Volumes are brought to the nearest end of 0 to 100: 500 becomes 100 and -3 becomes 0.
  EXPECT_EQ(d.AudioVol, (std::vector<int>{100, 0}));
  ASSERT_EQ(d.GetItemList.size(), 2u) << "an item of an unknown kind is dropped";
  auto& it = d.GetItemList[0];
  EXPECT_EQ(it.Rank, 3);
  // There are 43 skills, numbered 0 to 42, so 43 is the first number out of range.
  EXPECT_EQ(it.SkNo1, -1);
  EXPECT_EQ(it.SkNo2, 12);
  // Options run from 0 to 19, so 20 and -1 are dropped and the others keep their order.
  EXPECT_EQ(it.OpList, (std::vector<int>{1, 19}));
  // The file said 2, but items 3 and 5 are owned, so the counter is raised to 5 + 1 = 6. The
  // dropped item's number 11 does not count.
  EXPECT_EQ(d.GetItemSum, 6) << "new numbers never repeat an owned one";
}

}  // namespace
}  // namespace kagura
