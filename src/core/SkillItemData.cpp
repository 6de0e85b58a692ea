/*
 * Holds the game's fixed tables as literal rows and hands them out by number. FillAll runs the
 * fillers, which append to private vectors; the public tables are const references to those
 * vectors, so they show the rows as soon as a filler has run. The lookups go through RowAt, which
 * turns a number into a row pointer or null. Row order is data: saved records refer to skills,
 * item kinds, options and levels by position, so existing rows must keep their places.
 */
#include "core/SkillItemData.h"

#include <initializer_list>
#include <utility>

namespace kagura {

using SkillRecord = SkillItemData::SkillRecord;

namespace {

// The rows, written only by the fillers below; everyone else reads them through the
// tables' const views.
std::vector<SkillRecord> saSkills, miSkills;
// FillAll takes rows in this vector as the sign that the fill has been done.
std::vector<SkillItemData::ItemData> items;
std::vector<SkillItemData::OpData> ops;
std::vector<SkillItemData::RedTresureStatuUp> redTresureStatuUps;
std::vector<SkillItemData::RibirthBenefit> ribirthBenefits;
std::vector<SkillItemData::RBarSuccessEff> rbse;
std::vector<SkillItemData::SpecialBox> specialBoxs;

}  // namespace

// The references bind to the vectors, not to their rows, so growth during the fill leaves them
// valid, while const keeps other code from changing the tables.
const std::vector<SkillRecord>& SkillItemData::SaSkillData::Skills = saSkills;
const std::vector<SkillRecord>& SkillItemData::MiSkillData::Skills = miSkills;
const std::vector<SkillItemData::ItemData>& SkillItemData::ItemData::Items = items;
const std::vector<SkillItemData::OpData>& SkillItemData::OpData::Ops = ops;
const std::vector<SkillItemData::RedTresureStatuUp>& SkillItemData::RedTresureStatuUp::RedTresureStatuUps =
    redTresureStatuUps;
const std::vector<SkillItemData::RibirthBenefit>& SkillItemData::RibirthBenefit::RibirthBenefits = ribirthBenefits;
const std::vector<SkillItemData::RBarSuccessEff>& SkillItemData::RBarSuccessEff::RBSE = rbse;
const std::vector<SkillItemData::SpecialBox>& SkillItemData::SpecialBox::SpecialBoxs = specialBoxs;

// The parameters follow the table's columns, not the members: the explanation comes before the two
// bonus labels though it is stored last. The seven figures from hp to reirecover become Status[0]
// to Status[6]; the samurai's skill 1 has speed 20 and dodge 20, which land in Status[3] and
// Status[4]. Two bonus values are given, and the other five entries are 0.
SkillRecord::SkillRecord(int skillno, std::string skillname, std::string target, int damage, float breakk, int cooltime,
                         int hp, int atk, int def, int speed, int dodge, int critical, int reirecover, int reicost,
                         int AddSkillEffectVal0, int AddSkillEffectVal1, std::string explanation, std::string addeff1,
                         std::string addeff2)
    : SkillNo(skillno),
      SkillName(std::move(skillname)),
      Target(std::move(target)),
      Damage(damage),
      Break(breakk),
      CoolTime(cooltime),
      Status{hp, atk, def, speed, dodge, critical, reirecover},
      ReiCost(reicost),
      AddSkillEffectVal{AddSkillEffectVal0, AddSkillEffectVal1, 0, 0, 0, 0, 0},
      AddSkillEffect1(std::move(addeff1)),
      AddSkillEffect2(std::move(addeff2)),
      Explanation(std::move(explanation)) {}

namespace {

// Skill numbers run in tiers of ten with three real skills each; the rest of a
// tier is empty rows, so that a skill's number stays its index.
void PadTier(std::vector<SkillRecord>& table) {
  // After skills 0 to 2 the size is 3, so rows 3 to 9 are added and the next skill lands at index
  // 10. A table already at a multiple of ten, an empty one included, gets nothing.
  while (table.size() % 10 != 0) {
    // Read before the row is added, the size is the index that row will get.
    const int no = static_cast<int>(table.size());
    // A filler is a real row, so looking up number 5 yields it rather than null; a null test alone
    // does not tell a skill from a gap.
    table.emplace_back(no, "なし", "敵単体", 0, 0.0f, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", "なし", "なし");
  }
}

// The pointer refers into the vector's own storage and can dangle once a row is added, so the fill
// has to be finished before anyone keeps one.
template <typename Row>
const Row* RowAt(const std::vector<Row>& table, int no) {
  // The sign is tested before the cast, so the size comparison sees no negative number. With 21
  // items, 20 passes while 21 and -1 give null; before the fill, any number gives null.
  if (no < 0 || static_cast<size_t>(no) >= table.size()) return nullptr;
  return &table[static_cast<size_t>(no)];
}

// Fills add rows after any already there; FillAll guards against a second fill.
template <typename Row>
void Append(std::vector<Row>& table, std::initializer_list<Row> rows) {
  // Row is deduced from the table, which lets callers write plain braces for each row.
  table.insert(table.end(), rows);
}

// Equipment has no columns for the last three Status entries, so they are set to 0 here: item 1
// gets {62, 10, 60, 0, 0, 0, 0}.
SkillItemData::ItemData MakeItem(int no, int type, const char* name, int hp, int atk, int def, int speed) {
  return {no, type, name, {hp, atk, def, speed, 0, 0, 0}};
}

}  // namespace

// Columns: no, name, target, damage, break, cool time,
// HP, attack, defence, speed, evasion, critical, skill recovery,
// cost, bonus 0, bonus 1, explanation, bonus 0 label, bonus 1 label.
void SkillItemData::SaSkillData::SetSkill() {
  // Each row goes to the next free index, so rows must stay in number order with PadTier between
  // tiers. The last tier is not padded: the table ends at 43 rows, and 42 is the highest number
  // the save repair accepts in a skill slot.
  auto& s = saSkills;
  // The bonus labels are plain text beside their numbers: both 20s are repeated in the labels, so
  // a change to one has to be made in the other by hand.
  s.emplace_back(0, "閃刃", "敵単体", 120, 1.0f, 2, 0, 0, 0, 0, 0, 20, 0, 10, 20, 20, "会心の高い攻撃", "威力+20%",
                 "会心+20%");
  s.emplace_back(1, "瞬影刃", "敵単体", 130, 1.0f, 2, 0, 0, 0, 20, 20, 0, 0, 10, 10, 10, "2ターン速さ,回避が上昇",
                 "回避+10%", "技回復+10");
  // The stance's 40% defence stands only in the text; the defence column is 0.
  s.emplace_back(2, "居合い", "敵単体", 220, 1.8f, 2, 0, 0, 0, 0, 0, 0, 0, 5, 10, 5,
                 "居合の構えを取り攻撃を受けると反撃。2ターン防御力+40%", "回避+10%", "体力回復5%");
  PadTier(s);
  s.emplace_back(10, "一閃", "敵全体", 100, 1.0f, 2, 0, 0, 0, 0, 0, 20, 0, 15, 20, 20, "会心の高い全体攻撃", "崩し+20%",
                 "会心+20%");
  s.emplace_back(11, "見切り", "自分", 0, 0.0f, 3, 0, 0, 0, 0, 50, 0, 0, 5, 20, 5, "2ターン回避が上昇", "回避+20%",
                 "回避時技回復+5");
  s.emplace_back(12, "瞑想", "自分", 0, 0.0f, 4, 10, 0, 0, 0, 0, 0, 0, 20, 5, 10, "自分の体力を回復する", "体力回復+5%",
                 "技回復+10");
  PadTier(s);
  s.emplace_back(20, "必烈閃", "敵単体", 140, 1.0f, 3, 0, 0, 0, 0, 0, 100, 0, 20, 25, 10, "必ず会心になる", "威力+25%",
                 "技回復+10");
  s.emplace_back(21, "朧影刃", "敵単体", 160, 1.0f, 3, 0, 0, 0, 0, 40, 0, 0, 15, 20, 10, "2ターン回避が上昇",
                 "回避+20%", "技回復+10");
  s.emplace_back(22, "居合い・崩", "敵単体", 200, 2.5f, 2, 0, 0, 0, 0, 0, 0, 0, 10, 20, 5,
                 "居合の構えを取り攻撃を受けると反撃。2ターン防御力+50%", "崩し+20%", "反撃時体力回復5%");
  PadTier(s);
  s.emplace_back(30, "乱れ閃風刃", "敵単体", 200, 1.0f, 3, 0, 0, 0, 0, 0, 40, 0, 30, 25, 50, "会心の高い攻撃",
                 "威力+25%", "会心威力+50%");
  s.emplace_back(31, "幻影の太刀", "敵単体", 220, 1.0f, 3, 0, 0, 0, 0, 30, 0, 0, 30, 15, 10, "2ターン回避が上昇",
                 "威力+15%", "技回復 +10");
  // The second bonus value is 1 and not an amount: its label says that the counter becomes an
  // attack on all enemies.
  s.emplace_back(32, "居合い・激", "敵単体", 280, 2.0f, 3, 0, 0, 0, 0, 0, 0, 0, 20, 20, 1,
                 "居合の構えを取り攻撃を受けると反撃。2ターン防御力+30%", "威力+20%", "反撃が全体攻撃になる");
  PadTier(s);
  // Cost, cool time and both bonus values are 0 throughout this tier; the texts name a full gauge
  // as the condition for use.
  s.emplace_back(40, "必閃嵐斬", "敵全体", 160, 1.0f, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0,
                 "奥義ゲージがたまると使用可能\n必ず会心になる全体攻撃", "なし", "なし");
  s.emplace_back(41, "神速の刃", "敵単体", 250, 0.5f, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0,
                 "奥義ゲージがたまると使用可能\n2ターン素早さが上昇", "なし", "なし");
  s.emplace_back(42, "居合い・真", "敵単体", 350, 3.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                 "奥義ゲージがたまると使用可能\n居合の構えを取り攻撃を受けると反撃。2ターン回避率+50%", "なし", "なし");
}

void SkillItemData::MiSkillData::SetSkill() {
  // The save repair checks the shrine maiden's slots against the size of the samurai's table, so
  // both tables must keep the same length, 43 rows.
  auto& s = miSkills;
  s.emplace_back(0, "神光矢嵐", "敵全体", 120, 1.0f, 2, 0, 0, 0, 0, 0, 0, 0, 15, 20, 30, "敵全体を攻撃する", "威力+20%",
                 "敵が2体以上の時、威力+30%");
  s.emplace_back(1, "招魂", "敵単体", 120, 2.0f, 2, 0, 0, 0, 0, 0, 0, 0, 10, 20, 5, "崩しの高い攻撃", "崩し+20%",
                 "崩し時威力+5%で追撃");
  s.emplace_back(2, "攻防の陣", "味方全体", 0, 0.0f, 2, 0, 10, 10, 0, 0, 0, 0, 10, 10, 10, "2ターン攻撃、守備を上昇",
                 "攻撃+10%", "守備+10%");
  PadTier(s);
  s.emplace_back(10, "つむじ風", "敵単体", 180, 1.0f, 2, 0, 0, 0, 0, 0, 0, 0, 10, 30, 40, "", "威力+30%",
                 "技が40以上の時、威力+40%");
  s.emplace_back(11, "幽魂乱舞", "敵全体", 110, 1.5f, 3, 0, 0, 0, 0, 0, 0, 0, 15, 25, 20, "崩しの高い全体攻撃",
                 "威力+25%", "崩し+20%");
  s.emplace_back(12, "誘爆連鎖", "敵単体", 180, 1.0f, 3, 0, 0, 0, 0, 0, 40, 0, 15, 50, 20, "会心の高い攻撃", "威力+50%",
                 "会心+20%");
  PadTier(s);
  s.emplace_back(20, "八咫烏", "敵全体", 150, 1.0f, 4, 0, 0, 0, 0, 0, 0, 0, 30, 20, 50, "敵全体を攻撃する", "崩し+20%",
                 "体力10%消費して威力+50%");
  s.emplace_back(21, "魂送り", "敵単体", 200, 2.5f, 3, 0, 0, 0, 0, 0, 0, 0, 20, 50, 20, "崩しの高い攻撃", "威力+50%",
                 "崩し+20%");
  // The 20 is skill recovery, Status[6]; the cost in the next column is 0.
  s.emplace_back(22, "集霊", "味方", 0, 0.0f, 2, 0, 0, 0, 0, 0, 0, 20, 0, 10, 10, "技を回復する", "技回復+10",
                 "技回復+10");
  PadTier(s);
  s.emplace_back(30, "神の裁き", "敵全体", 200, 1.0f, 5, 0, 0, 0, 0, 0, 0, 0, 40, 30, 40, "敵全体を攻撃する",
                 "威力+30%", "崩し状態時、威力+40%");
  s.emplace_back(31, "荒魂招雷", "敵単体", 240, 3.0f, 5, 0, 0, 0, 0, 0, 0, 0, 30, 20, 10, "崩しの高い攻撃", "崩し+20%",
                 "崩し時威力+10%で追撃");
  s.emplace_back(32, "神託の儀", "味方全体", 0, 0.0f, 2, 0, 0, 0, 0, 10, 10, 0, 10, 10, 20, "2ターン回避、会心が上昇",
                 "回避+10%", "会心+20%");
  PadTier(s);
  s.emplace_back(40, "鬼業火", "敵単体", 350, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                 "奥義ゲージがたまると使用可能\n3ターン厳士郎の攻撃+30%", "なし", "なし");
  s.emplace_back(41, "氷景色", "敵全体", 200, 2.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                 "奥義ゲージがたまると使用可能\n全体攻撃。3ターン厳士郎の守備+30%", "なし", "なし");
  // The critical +50% and the three-turn speed +30% are in the text only; all seven status columns
  // are 0.
  s.emplace_back(42, "雷閃撃", "敵単体", 250, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                 "奥義ゲージがたまると使用可能\n会心+50%で攻撃。3ターン厳士郎の素早さ+30%", "なし", "なし");
}

// Columns: no, kind, name, HP, attack, defence, speed.
void SkillItemData::ItemData::SetItem() {
  // An owned item stores its row number, and the save repair drops an item whose number has no
  // row, here 21 and above. The second column does not follow the number: rows 3, 7 and 8 share
  // type 3.
  Append(items, {
                    MakeItem(0, 0, "刀", 0, 100, 0, 0),
                    MakeItem(1, 1, "袴", 62, 10, 60, 0),
                    MakeItem(2, 2, "足袋", 30, 0, 40, 100),
                    MakeItem(3, 3, "速の宝珠", 0, 0, 0, 20),
                    MakeItem(4, 4, "赤いお札", 0, 100, 0, 0),
                    MakeItem(5, 5, "巫女装束", 68, 0, 60, 0),
                    MakeItem(6, 6, "草履", 31, 0, 50, 95),
                    MakeItem(7, 3, "力の宝珠", 0, 20, 0, 0),
                    MakeItem(8, 3, "守の宝珠", 0, 0, 20, 0),
                    MakeItem(9, 0, "短刀", 0, 90, 0, 10),
                    MakeItem(10, 1, "忍び装束", 67, 0, 55, 10),
                    MakeItem(11, 2, "青い下駄", 45, 0, 35, 90),
                    MakeItem(12, 4, "青いお札", 0, 90, 10, 0),
                    MakeItem(13, 5, "千早", 58, 10, 60, 0),
                    MakeItem(14, 6, "赤い下駄", 31, 0, 60, 85),
                    MakeItem(15, 0, "鬼切丸", 0, 110, 0, 0),
                    MakeItem(16, 4, "鬼札", 0, 110, 0, 0),
                    MakeItem(17, 1, "雪袴", 62, 10, 70, 0),
                    MakeItem(18, 5, "巫女装束・雪", 68, 0, 75, 0),
                    MakeItem(19, 2, "雷足袋", 30, 0, 40, 110),
                    MakeItem(20, 6, "雷草履", 31, 0, 50, 105),
                });
}

// An item's options are saved as row numbers of this table. The repair removes numbers without a
// row and cuts a list longer than the table, 20 entries, so shortening the table would take
// options from existing saves.
void SkillItemData::OpData::SetOp() {
  Append(ops, {
                  {0, 15, "体力 +"},
                  {1, 10, "攻撃力 +"},
                  {2, 10, "守備力 +"},
                  {3, 10, "素早さ +"},
                  {4, 5, "回避率 +"},
                  {5, 5, "会心率 +"},
                  {6, 3, "技回復 +"},
                  {7, 5, "奥義たまりやすさ +"},
                  {8, 1, "毎ターン体力回復 +"},
                  {9, 5, "使用技力減少 "},
                  {10, 10, "敵から少し狙われやすくなる"},
                  {11, 10, "敵から少し狙われにくくなる"},
                  {12, 20, "会心威力 +"},
                  {13, 5, "崩し時体力回復 +"},
                  {14, 10, "崩し時1ターン攻撃増加 +"},
                  {15, 10, "崩し時技力回復 +"},
                  {16, 3, "回避時体力回復 +"},
                  {17, 5, "回避時1ターン攻撃増加 +"},
                  {18, 20, "戦闘開始時霊力 +"},
                  {19, 20, "崩し +"},
              });
}

// Rows 0-3 are the samurai's, 4-7 the shrine maiden's: HP, attack, defence,
// speed in each group.
void SkillItemData::RedTresureStatuUp::SetRedTresureStatusUp() {
  // Each label starts with の, which joins it to a preceding name, so it reads whole only with the
  // hero's name put before it.
  Append(redTresureStatuUps, {
                                 {0, 5, "の体力+"},
                                 {1, 1, "の攻撃力+"},
                                 {2, 1, "の守備力+"},
                                 {3, 1, "の素早さ+"},
                                 {4, 5, "の体力+"},
                                 {5, 1, "の攻撃力+"},
                                 {6, 1, "の守備力+"},
                                 {7, 1, "の素早さ+"},
                             });
}

// Columns: no, effect per level, label, first cost, cost step, max level.
void SkillItemData::RibirthBenefit::SetRibirthBenefit() {
  // The last column is also the ceiling the save repair applies, so lowering it lowers levels
  // already bought. Row 12 at its cap gives 11 × 10 = 110; row 10, capped at 1, is a plain on or
  // off.
  Append(ribirthBenefits, {
                              {0, 1, "獲得経験値増加", 10, 10, 400},
                              {1, 1, "侍の技威力増加", 50, 50, 40},
                              {2, 1, "巫女の技威力増加", 50, 50, 40},
                              {3, 1, "装備、宝箱出現率増加", 100, 250, 20},
                              {4, 1, "良装備の出現率増加", 100, 500, 7},
                              {5, 1, "霊力バータップ成功時\n侍のHP回復", 100, 100, 30},
                              {6, 1, "霊力バータップ成功時\n巫女のHP回復", 100, 100, 30},
                              {7, 1, "霊力バータップ成功時\n侍の奥義ゲージ増加", 100, 100, 10},
                              {8, 1, "霊力バータップ成功時\n巫女の奥義ゲージ増加", 100, 100, 10},
                              {9, 1, "強敵出現率増加", 500, 500, 20},
                              {10, 1, "戦闘時の霊力バーが自動で成功する", 500, 0, 1},
                              {11, 5, "初期レベル", 10, 10, 100},
                              {12, 10, "目覚め時選択日", 10, 20, 11},
                          });
}

// Rows 0-3 are the battle bar's colour segments, row 4 the hub's money bar.
void SkillItemData::RBarSuccessEff::SetRBarSuccessEff() {
  // Prices alternate between the currencies: first money, first magatama, money step, magatama
  // step, then the level cap. Row 0 has 50, 100, 300, 5 and cap 50. The hub's bar names row 4 by a
  // constant, so no row may be put before it.
  Append(rbse, {
                   {0, 2, 20, 50, 100, 300, 5, 50},
                   {1, 4, 40, 50, 100, 300, 5, 50},
                   {2, 5, 50, 50, 100, 300, 5, 50},
                   {3, 1, 10, 50, 100, 300, 5, 50},
                   {4, 2, 0, 0, 0, 100, 0, 100},
               });
}

// The empty texts are written by the special-box screen itself.
void SkillItemData::SpecialBox::SetSpecialBox() {
  // Rows without text still hold their places: without rows 2 and 3, reward 4 would sit at index
  // 2. No lookup below covers this table, so a reader must keep its index within 0 to 9 itself.
  Append(specialBoxs, {
                          {0, "侍へ最大Lv1分の経験値"},
                          {1, "巫女へ最大Lv1分の経験値"},
                          {2, ""},
                          {3, ""},
                          {4, "侍の技量+1"},
                          {5, "巫女の技量+1"},
                          {6, ""},
                          {7, ""},
                          {8, ""},
                          {9, ""},
                      });
}

// This has to run before a save is repaired: with empty tables Item gives null for any kind, so
// the repair would drop all owned items and set the skill slots to -1.
void SkillItemData::FillAll() {
  // The fillers have no guard of their own. Calling SetItem a second time would append its rows
  // again, and item 0 would also appear at index 21.
  if (!ItemData::Items.empty()) return;
  ItemData::SetItem();
  OpData::SetOp();
  SaSkillData::SetSkill();
  MiSkillData::SetSkill();
  RedTresureStatuUp::SetRedTresureStatusUp();
  RibirthBenefit::SetRibirthBenefit();
  RBarSuccessEff::SetRBarSuccessEff();
  SpecialBox::SetSpecialBox();
}

// The -1 that a first-run save holds in its unused slots gives null here.
const SkillRecord* SkillItemData::SaSkill(int no) { return RowAt(SaSkillData::Skills, no); }

const SkillRecord* SkillItemData::MiSkill(int no) { return RowAt(MiSkillData::Skills, no); }

const SkillItemData::ItemData* SkillItemData::Item(int no) { return RowAt(ItemData::Items, no); }

const SkillItemData::OpData* SkillItemData::Op(int no) { return RowAt(OpData::Ops, no); }

const SkillItemData::RibirthBenefit* SkillItemData::Benefit(int no) {
  return RowAt(RibirthBenefit::RibirthBenefits, no);
}

int SkillItemData::RibirthBenefit::Total(const std::vector<int>& RiUp, int no) {
  const RibirthBenefit* row = Benefit(no);
  // Benefit has already refused a negative number, so the cast keeps the value. The list is tested
  // apart from the table because its length comes from the save.
  if (!row || size_t(no) >= RiUp.size()) return 0;
  // The level is not capped here. The save repair holds it to 0 .. MaxLv, which keeps the product
  // at 500 or less (row 11: 100 × 5).
  return RiUp[size_t(no)] * row->IncStatusVal;
}

}  // namespace kagura
