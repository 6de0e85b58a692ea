#pragma once
// The whole persisted game state and one owned item, as plain records. Field
// order is the file's key order; the initial values are those of a freshly
// built record (they matter only for keys missing from a file).
#include <optional>
#include <string>
#include <vector>

namespace kagura {

// Entry i of one of the record's number lists; 0 outside it, as for a list a save left short.
inline int At(const std::vector<int>& list, int i) { return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : 0; }

struct GetItemData {
  int No = 0;
  int Lv = 0;
  int Rank = 0;
  int SkNo1 = 0;
  int SkEff1 = 0;
  int SkNo2 = 0;
  int SkEff2 = 0;
  int Name = 0;
  int Lock = 0;
  std::vector<int> OpList;
  bool operator==(const GetItemData&) const = default;
};

struct SaveData {
  std::vector<int> AudioVol{0, 0};
  int Gra = 1;
  int Eff = 0;
  std::vector<int> Event;
  std::vector<int> Tutorial;
  std::vector<int> EndCon;
  bool Review = false;
  int NowDay = 0;
  int MaxDay = 0;
  int MNowDay = 0;
  int MMaxDay = 0;
  int Maga = 0;
  int Money = 0;
  std::vector<int> PExp{0, 0};
  std::vector<int> MLv{0, 0};
  std::vector<int> SP{0, 0};
  int RTBox = 0;
  bool PDead = false;
  int TimeSpeed = 0;
  int ClearDays = 0;
  bool BAuto = false;
  bool DAuto = false;
  std::vector<int> RBarEffI;
  std::vector<int> RBarEffM;
  std::vector<int> TSUp;
  std::vector<int> RiUp;
  std::vector<int> SaSkillList;
  std::vector<int> MiSkillList;
  std::vector<int> SaEqipSkill = std::vector<int>(9, 0);
  std::vector<int> MiEqipSkill = std::vector<int>(9, 0);
  std::vector<int> EquipItemNo = std::vector<int>(8, 0);
  std::vector<GetItemData> GetItemList;
  int GetItemSum = 0;
  bool operator==(const SaveData&) const = default;

  // The first owned item with this number, or nullptr.
  GetItemData* FindItem(int no);
  const GetItemData* FindItem(int no) const;
};

// Bounds of what a file may hold. A save is a few kB: a battle cannot start with more than
// 200 items, so a record holding more than kMaxSavedItems is not one play made; the loader
// keeps the first of them (the file keeps the rest). Nesting goes four deep (the record, the
// item list, an item, its options); a deeper or larger file is damaged, read no further.
inline constexpr size_t kMaxSavedItems = 2000;
inline constexpr size_t kMaxSaveBytes = 4u << 20;
inline constexpr int kMaxSaveDepth = 8;

// The file text: compact JSON, keys in declaration order, ASCII only.
std::string SerializeSaveData(const SaveData& data);
// Parses a file; nullopt when it is not JSON, nests deeper than kMaxSaveDepth or a value has
// the wrong type. Missing keys keep the built values. Items past kMaxSavedItems are left
// unread, and `trimmed` (when given) says whether there were any.
std::optional<SaveData> ParseSaveData(const std::string& text, bool* trimmed = nullptr);

}  // namespace kagura
