/*
 * Turns a save record into JSON text and back, driven by two field tables, one for the record and
 * one for the items in its list. Writing walks a table and emits each member under its key.
 * Reading first measures the nesting of the text, then parses it while dropping surplus items, and
 * last copies the values into a fresh record. One value of the wrong type rejects the whole text,
 * so a caller never receives a half-filled record.
 */
#include "core/SaveData.h"

#include <nlohmann/json.hpp>
#include <variant>

namespace kagura {

namespace {

using Json = nlohmann::ordered_json;

// One table of fields serves writing, reading and type checks alike.
template <class R>
using Member = std::variant<int R::*, bool R::*, std::vector<int> R::*, std::vector<GetItemData> R::*>;

// Ties a JSON key to a member of R. The pointer type held in the variant picks how the value is
// written and which type check it meets, so a new kind of member needs an alternative in Member
// and a branch in Read.
template <class R>
struct Field {
  const char* name;
  Member<R> member;
};

const Field<GetItemData> kItemFields[] = {
    {"No", &GetItemData::No},         {"Lv", &GetItemData::Lv},         {"Rank", &GetItemData::Rank},
    {"SkNo1", &GetItemData::SkNo1},   {"SkEff1", &GetItemData::SkEff1}, {"SkNo2", &GetItemData::SkNo2},
    {"SkEff2", &GetItemData::SkEff2}, {"Name", &GetItemData::Name},     {"Lock", &GetItemData::Lock},
    {"OpList", &GetItemData::OpList},
};

// A member left out of this table is neither written nor read back. The ordered JSON type keeps
// keys as inserted, so the row order is also the order in the text.
const Field<SaveData> kSaveFields[] = {
    {"AudioVol", &SaveData::AudioVol},
    {"Gra", &SaveData::Gra},
    {"Eff", &SaveData::Eff},
    {"Event", &SaveData::Event},
    {"Tutorial", &SaveData::Tutorial},
    {"EndCon", &SaveData::EndCon},
    {"Review", &SaveData::Review},
    {"NowDay", &SaveData::NowDay},
    {"MaxDay", &SaveData::MaxDay},
    {"MNowDay", &SaveData::MNowDay},
    {"MMaxDay", &SaveData::MMaxDay},
    {"Maga", &SaveData::Maga},
    {"Money", &SaveData::Money},
    {"PExp", &SaveData::PExp},
    {"MLv", &SaveData::MLv},
    {"SP", &SaveData::SP},
    {"RTBox", &SaveData::RTBox},
    {"PDead", &SaveData::PDead},
    {"TimeSpeed", &SaveData::TimeSpeed},
    {"ClearDays", &SaveData::ClearDays},
    {"BAuto", &SaveData::BAuto},
    {"DAuto", &SaveData::DAuto},
    {"RBarEffI", &SaveData::RBarEffI},
    {"RBarEffM", &SaveData::RBarEffM},
    {"TSUp", &SaveData::TSUp},
    {"RiUp", &SaveData::RiUp},
    {"SaSkillList", &SaveData::SaSkillList},
    {"MiSkillList", &SaveData::MiSkillList},
    {"SaEqipSkill", &SaveData::SaEqipSkill},
    {"MiEqipSkill", &SaveData::MiEqipSkill},
    {"EquipItemNo", &SaveData::EquipItemNo},
    {"GetItemList", &SaveData::GetItemList},
    {"GetItemSum", &SaveData::GetItemSum},
};

// Declared ahead because Write and ToJson call each other: a record's item list is written through
// the item table.
Json ToJson(const GetItemData& item);

template <class R, size_t N>
Json Write(const R& record, const Field<R> (&fields)[N]) {
  Json out = Json::object();
  for (auto& f : fields) {
    std::visit(
        [&](auto m) {
          using T = std::decay_t<decltype(record.*m)>;
          if constexpr (std::is_same_v<T, std::vector<GetItemData>>) {
            Json list = Json::array();
            for (auto& item : record.*m) list.push_back(ToJson(item));
            out[f.name] = std::move(list);
          } else {
            out[f.name] = record.*m;
          }
        },
        f.member);
  }
  return out;
}

Json ToJson(const GetItemData& item) { return Write(item, kItemFields); }

// Any JSON integer that fits an int; floats and larger numbers are wrong types. A number
// above the signed range is held unsigned and read as one (it would wrap if read signed).
bool ReadInt(const Json& j, int& out) {
  if (!j.is_number_integer()) return false;
  if (j.is_number_unsigned() && j.get<unsigned long long>() > unsigned(INT32_MAX)) return false;
  long long v = j.get<long long>();
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = int(v);
  return true;
}

// Fills the list as it goes, so a bad element leaves it partly filled; this is harmless only
// because the failure makes ParseSaveData drop the record.
bool ReadInts(const Json& j, std::vector<int>& out) {
  if (!j.is_array()) return false;
  out.clear();
  for (auto& e : j) {
    int v;
    if (!ReadInt(e, v)) return false;
    out.push_back(v);
  }
  return true;
}

bool ReadItems(const Json& j, std::vector<GetItemData>& out);

template <class R, size_t N>
bool Read(const Json& j, R& record, const Field<R> (&fields)[N]) {
  if (!j.is_object()) return false;
  for (auto& f : fields) {
    auto it = j.find(f.name);
    // A missing key leaves the member at its default, so a text without a newer field still loads;
    // keys outside the table are ignored.
    if (it == j.end()) continue;
    bool ok = std::visit(
        [&](auto m) {
          using T = std::decay_t<decltype(record.*m)>;
          if constexpr (std::is_same_v<T, int>) return ReadInt(*it, record.*m);
          if constexpr (std::is_same_v<T, bool>) {
            // Only true and false pass here; a 0 or 1 in a flag's place fails the read.
            if (!it->is_boolean()) return false;
            record.*m = it->template get<bool>();
            return true;
          }
          if constexpr (std::is_same_v<T, std::vector<int>>) return ReadInts(*it, record.*m);
          if constexpr (std::is_same_v<T, std::vector<GetItemData>>) return ReadItems(*it, record.*m);
        },
        f.member);
    if (!ok) return false;
  }
  return true;
}

bool ReadItems(const Json& j, std::vector<GetItemData>& out) {
  if (!j.is_array()) return false;
  out.clear();
  for (auto& e : j) {
    // A new item for each element, so that keys missing from one take the defaults and not the
    // values of the item before it.
    GetItemData item;
    if (!Read(e, item, kItemFields)) return false;
    out.push_back(std::move(item));
  }
  return true;
}

// Brackets outside strings, counted before parsing.
bool NestsDeeperThan(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and a bracket after it is still not counted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Nesting exactly as deep as the limit passes: with a limit of 2, "[[" is accepted and the
      // third bracket of "[[[" stops the scan.
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

// A linear search that returns the first match if numbers repeat. The pointer leads into the list
// itself, so adding, removing or sorting items can leave it dangling or on another item.
GetItemData* SaveData::FindItem(int no) {
  for (auto& item : GetItemList)
    if (item.No == no) return &item;
  return nullptr;
}

const GetItemData* SaveData::FindItem(int no) const { return const_cast<SaveData*>(this)->FindItem(no); }

// Written on one line with non-ASCII characters escaped.
std::string SerializeSaveData(const SaveData& data) { return Write(data, kSaveFields).dump(-1, ' ', true); }

std::optional<SaveData> ParseSaveData(const std::string& text, bool* trimmed) {
  if (NestsDeeperThan(text, kMaxSaveDepth)) return std::nullopt;
  // Items past the bound are never built, so that a huge list costs no memory.
  bool inItems = false, cut = false;
  size_t items = 0;
  auto keep = [&](int depth, Json::parse_event_t event, Json& parsed) {
    // Depth 1 is inside the outermost object, so a key of the same name nested deeper does not
    // switch the counting on or off.
    if (event == Json::parse_event_t::key && depth == 1) inItems = parsed == "GetItemList";
    // A repeated key starts the count anew, since its later list replaces the earlier one.
    if (event == Json::parse_event_t::array_start && depth == 1 && inItems) items = 0;
    // The count rises only for objects directly in the item list, because the tests before it must
    // hold first. Returning false drops that object while parsing goes on, so the first
    // kMaxSavedItems items stay, in order.
    if (event == Json::parse_event_t::object_start && depth == 2 && inItems && ++items > kMaxSavedItems) {
      cut = true;
      return false;
    }
    return true;
  };
  // The last argument turns off exceptions: malformed text yields a discarded value, tested next.
  Json j = Json::parse(text, keep, false);
  if (j.is_discarded()) return std::nullopt;
  SaveData data;
  if (!Read(j, data, kSaveFields)) return std::nullopt;
  // Set only on success; after a failed parse the caller's flag keeps its earlier value.
  if (trimmed) *trimmed = cut;
  return data;
}

}  // namespace kagura
