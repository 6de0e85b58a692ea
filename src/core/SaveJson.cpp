#include "core/SaveJson.h"

#include <algorithm>
#include <ctime>

#include "core/GameController.h"
#include "core/SkillItemData.h"
#include "platform/World.h"

namespace kagura {

namespace {

constexpr const char* kRestoredText = "セーブデータが読み込めなかったため、バックアップから復元しました。";
constexpr const char* kNewStartText =
    "セーブデータが読み込めなかったため、新しく始めます。\n読み込めなかったデータは別名で残してあります。";
constexpr const char* kWriteFailedText = "セーブデータを書き込めませんでした。\n空き容量を確認してください。";

// A list shorter than its size is padded with the first-run values of the missing entries.
void Pad(std::vector<int>& list, size_t size, int (*firstRun)(size_t)) {
  for (size_t i = list.size(); i < size; ++i) list.push_back(firstRun(i));
}

int Zero(size_t) { return 0; }
int One(size_t) { return 1; }

}  // namespace

SaveJson::~SaveJson() = default;

SaveJson* SaveJson::Of(World& w) {
  for (SaveJson* s : w.FindComponents<SaveJson>(true))
    if (!s->gameObject().destroying()) return s;
  return nullptr;
}

void SaveJson::Start() { StartUp(); }

void SaveJson::StartUp() {
  // 1. One save owner per world; a duplicate goes away (the rest still runs for it).
  if (Of(world()) == this) {
    world().DontDestroyOnLoad(&gameObject());
  } else {
    world().Destroy(&gameObject());
  }
  // 2. The tables, once.
  SkillItemData::FillAll();
  // 3. The record.
  SaveDataPath = world().services.storage->dataDir() + "/savedata.json";
  Load();
  // 4. The controller.
  if (auto* o = world().FindWithTag("GameController"))
    if (auto* gc = o->GetComponent<GameController>()) gc->GameControlerStart();
}

bool SaveJson::Save(const SaveData& savedata) {
  if (!SaveEnable) return false;
  SaveEnable = false;
  const std::string text = SerializeSaveData(savedata);
  Storage& st = *world().services.storage;
  st.EnsureDataDir();
  // The file on disk was loaded or written by us, so it is a good one: keep it as the backup.
  if (auto old = st.ReadText(SaveDataPath); old && *old != text) st.WriteTextAtomic(SaveDataPath + kBackupSuffix, *old);
  bool ok = st.WriteTextAtomic(SaveDataPath, text);
  SaveEnable = true;
  // The player hears of a failing disk once, and again only after a write has worked.
  if (!ok && !writeFailureReported_) Report(kWriteFailedText);
  writeFailureReported_ = !ok;
  return ok;
}

void SaveJson::Load() {
  Storage& st = *world().services.storage;
  st.EnsureDataDir();
  const std::string backup = SaveDataPath + kBackupSuffix;
  SaveData record;
  // 1. No file: a first start (or, when only the backup is left, its record comes back).
  if (!st.Exists(SaveDataPath)) {
    if (UsableFile(backup, record)) {
      Repair(record);
      st.WriteTextAtomic(SaveDataPath, SerializeSaveData(record));
      Report(kRestoredText);
    } else {
      SaveDataClass = FirstRunRecord(world().random);
      Save(SaveDataClass);
    }
  }
  // 2. Read the file back into a new record.
  if (UsableFile(SaveDataPath, record)) {
    Repair(record);
    SaveDataClass = std::move(record);
    return;
  }
  if (!st.Exists(SaveDataPath)) return;  // could not be written: play on from memory
  // A damaged file is never used nor overwritten: it goes aside, and the backup is tried.
  KeepAside(SaveDataPath);
  if (UsableFile(backup, record)) {
    Repair(record);
    SaveDataClass = std::move(record);
    st.WriteTextAtomic(SaveDataPath, SerializeSaveData(SaveDataClass));
    Report(kRestoredText);
    return;
  }
  if (st.Exists(backup)) KeepAside(backup);
  SaveDataClass = FirstRunRecord(world().random);
  Save(SaveDataClass);
  Report(kNewStartText);
}

bool SaveJson::UsableFile(const std::string& path, SaveData& out) const {
  auto text = world().services.storage->ReadText(path);
  if (!text) return false;
  auto parsed = ParseSaveData(*text);
  if (!parsed) return false;
  out = std::move(*parsed);
  return true;
}

void SaveJson::KeepAside(const std::string& path) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  Storage& st = *world().services.storage;
  std::string target = path + ".broken-" + stamp;
  for (int n = 1; st.Exists(target); ++n) target = path + ".broken-" + stamp + "-" + std::to_string(n);
  st.Rename(path, target);
}

void SaveJson::Report(const std::string& message) {
  if (onSaveProblem.Empty())
    pendingMessages.push_back(message);
  else
    onSaveProblem.Invoke(message);
}

SaveData SaveJson::FirstRunRecord(Random& random) {
  using T = SkillItemData;
  SaveData d;
  d.AudioVol = {30, 100};
  d.Gra = 0;
  d.Event.assign(30, 0);
  d.Tutorial.assign(15, 0);
  d.EndCon.assign(30, 0);
  d.Review = false;
  d.NowDay = 1;
  d.MaxDay = 4;
  d.MNowDay = 1;
  d.MMaxDay = 1;
  d.Maga = 0;
  d.Money = 0;
  d.PExp = {1, 1};
  d.MLv = {1, 1};
  d.SP = {3, 3};
  d.RTBox = 0;
  d.TimeSpeed = 0;
  d.ClearDays = 0;
  d.RBarEffI.assign(T::RBarSuccessEff::RBSE.size(), 1);
  d.RBarEffM.assign(T::RBarSuccessEff::RBSE.size(), 1);
  d.TSUp.assign(T::RedTresureStatuUp::RedTresureStatuUps.size(), 0);
  d.RiUp.assign(T::RibirthBenefit::RibirthBenefits.size(), 0);
  d.SaSkillList.assign(T::SaSkillData::Skills.size(), 0);
  d.MiSkillList.assign(T::MiSkillData::Skills.size(), 0);
  if (!d.SaSkillList.empty()) d.SaSkillList[0] = 1;
  if (!d.MiSkillList.empty()) d.MiSkillList[0] = 1;
  std::fill(d.SaEqipSkill.begin(), d.SaEqipSkill.end(), -1);
  std::fill(d.MiEqipSkill.begin(), d.MiEqipSkill.end(), -1);
  d.SaEqipSkill[0] = 0;
  d.MiEqipSkill[0] = 0;
  for (int k = 0; k < 8; ++k) d.EquipItemNo[size_t(k)] = k;
  d.GetItemSum = 0;
  for (int k = 0; k < 8; ++k) {
    GetItemData item{k, 1, 0, -1, 0, -1, 0, k, 0, {random.Range(0, 20)}};
    d.GetItemList.push_back(item);
    d.GetItemSum += 1;
  }
  return d;
}

void SaveJson::Repair(SaveData& d) {
  using T = SkillItemData;
  const int skills = int(T::SaSkillData::Skills.size());
  Pad(d.AudioVol, 2, [](size_t i) { return i == 0 ? 30 : 100; });
  Pad(d.Event, 30, Zero);
  Pad(d.Tutorial, 15, Zero);
  Pad(d.EndCon, 30, Zero);
  Pad(d.PExp, 2, One);
  Pad(d.MLv, 2, One);
  Pad(d.SP, 2, [](size_t) { return 3; });
  Pad(d.RBarEffI, T::RBarSuccessEff::RBSE.size(), One);
  Pad(d.RBarEffM, T::RBarSuccessEff::RBSE.size(), One);
  Pad(d.TSUp, T::RedTresureStatuUp::RedTresureStatuUps.size(), Zero);
  Pad(d.RiUp, T::RibirthBenefit::RibirthBenefits.size(), Zero);
  Pad(d.SaSkillList, T::SaSkillData::Skills.size(), [](size_t i) { return i == 0 ? 1 : 0; });
  Pad(d.MiSkillList, T::MiSkillData::Skills.size(), [](size_t i) { return i == 0 ? 1 : 0; });
  Pad(d.SaEqipSkill, 9, [](size_t i) { return i == 0 ? 0 : -1; });
  Pad(d.MiEqipSkill, 9, [](size_t i) { return i == 0 ? 0 : -1; });
  Pad(d.EquipItemNo, 8, [](size_t i) { return int(i); });

  // Settings pick toggles and speeds; days pick enemy tables.
  for (auto& v : d.AudioVol) v = std::clamp(v, 0, 100);
  if (d.Gra < 0 || d.Gra > 2) d.Gra = 0;
  if (d.Eff < 0 || d.Eff > 1) d.Eff = 0;
  if (d.TimeSpeed < 0 || d.TimeSpeed > 2) d.TimeSpeed = 0;
  d.NowDay = std::max(d.NowDay, 1);
  d.MNowDay = std::max(d.MNowDay, 1);
  for (auto* slots : {&d.SaEqipSkill, &d.MiEqipSkill})
    for (auto& s : *slots)
      if (s < -1 || s >= skills) s = -1;

  // Items: an unknown kind cannot be shown or worn; unknown bonuses and options are dropped.
  std::erase_if(d.GetItemList, [](const GetItemData& it) { return !T::Item(it.Name); });
  int nextNo = 0;
  for (auto& it : d.GetItemList) {
    it.Rank = std::clamp(it.Rank, 0, 3);
    if (it.SkNo1 < -1 || it.SkNo1 >= skills) it.SkNo1 = -1;
    if (it.SkNo2 < -1 || it.SkNo2 >= skills) it.SkNo2 = -1;
    std::erase_if(it.OpList, [](int o) { return !T::Op(o); });
    nextNo = std::max(nextNo, it.No + 1);
  }
  // New items must never reuse a number that an owned item has.
  d.GetItemSum = std::max(d.GetItemSum, nextNo);
}

}  // namespace kagura
