// A skill's text against what its routine does: every status line, the turns
// the text names and the cost on the button, read at levels 0, 1 and 10 and
// checked against the buffs, heals and points the skill gives when played.
#include <algorithm>
#include <map>
#include <regex>

#include "battle/SkillStage.h"

namespace kagura {
namespace {

// What one play of a skill gave, seen frame by frame.
struct Applied {
  // Per stat, the largest gain of the buffs the skill put on its hero (ratio or flat, as listed).
  std::map<int, int> gain;
  // Gains on the samurai from a shrine maiden's skill.
  std::map<int, int> samuraiGain;
  int longestTurns = 0;
  int healPercent = 0;
  int points = 0;
  int paid = 0;
};

// A status line as the text shows it: its stat and number.
struct Line {
  int stat;  // 0..6; -1 the heal of 瞑想
  int value;
};

class SkillText : public SkillStage {
 protected:
  void SetUp() override {
    SkillStage::SetUp();
    // A cost option, so the button's cost is not the table's.
    gc().SaEquipOpArray[9] = 10;
    gc().MiEquipOpArray[9] = 10;
  }

  std::vector<Line> Lines(int character, const std::string& text) {
    std::vector<Line> lines;
    static const std::regex line(R"(\n(\S+)\s+\+?(\d+)%?)");
    for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
      const std::string label = (*it)[1];
      int stat = label == "体力回復" ? -1 : -2;
      for (int k = 0; k < 7; ++k)
        if (gc().StatusName(k) == label || (k == 6 && label == "技回復")) stat = k;
      EXPECT_NE(stat, -2) << "a line of " << character << ": " << label;
      lines.push_back({stat, std::stoi((*it)[2])});
    }
    return lines;
  }

  // Presses the slot's button as the player does and plays the skill, watching each frame.
  Applied PlayAndWatch(bool samurai, int slot, GameObject* target) {
    BaseCharacter& hero = samurai ? static_cast<BaseCharacter&>(*sa) : *mi;
    Applied seen;
    hero.NowSpecialVal = 200.f;
    hero.NowHp = 1;
    bc->WazaVal = 100;
    bc->TargetObj = target->handle();
    bc->TouchEnable = true;
    bc->MainBattleSituation = samurai ? BattleSituation::SamuraiTurn : BattleSituation::MikoTurn;
    hero.CharcterSituation = Situation::InputWait;
    if (samurai)
      bc->SaSkillButton(slot);
    else
      bc->MiSkillButton(slot);
    seen.paid = 100 - bc->WazaVal;
    const int startPoints = bc->WazaVal;
    auto watch = [](const BaseCharacter& c, std::map<int, int>& gain, int& turns) {
      std::map<int, int> now;
      for (const BuffData& b : c.BuffDataList) {
        now[b.WhichStatus] += b.ChangeRatio + b.ChangeValue;
        turns = std::max(turns, b.RemainTurn);
      }
      for (auto [k, v] : now) gain[k] = std::max(gain[k], v);
    };
    for (int frame = 0; frame < 30 * 8 && !(frame > 10 && hero.CharcterSituation == Situation::None); ++frame) {
      world->StepFrames(1);
      watch(hero, seen.gain, seen.longestTurns);
      if (!samurai) watch(*sa, seen.samuraiGain, seen.longestTurns);
      seen.healPercent = std::max(seen.healPercent, (hero.NowHp - 1) * 100 / hero.Status[0]);
      seen.points = std::max(seen.points, bc->WazaVal - startPoints);
    }
    return seen;
  }

  void Clean() {
    for (BaseCharacter* h : {static_cast<BaseCharacter*>(sa), static_cast<BaseCharacter*>(mi)}) {
      h->BuffDataList.clear();
      h->BuffStatusChangeCal();
      h->BuffAddStatusCal();
      h->NowHp = h->Status[0];
    }
    sa->IaiStance = false;
  }
};

int ButtonCost(GameObject* button) {
  const std::string t = button->FindDescendant("SkillCost")->GetComponent<Text>()->text;
  return std::stoi(t.substr(t.find(' ') + 1));
}

std::vector<int> PercentsIn(const std::string& explanation) {
  std::vector<int> found;
  static const std::regex percent(R"(\+(\d+)%)");
  for (std::sregex_iterator it(explanation.begin(), explanation.end(), percent), end; it != end; ++it)
    found.push_back(std::stoi((*it)[1]));
  return found;
}

TEST_F(SkillText, EveryTextTellsWhatItsRoutineAppliesAtLevelsZeroOneAndTen) {
  for (bool samurai : {true, false}) {
    for (int skill : {0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42}) {
      for (int level : {0, 1, 10}) {
        const int c = samurai ? 0 : 1;
        SCOPED_TRACE(std::string(samurai ? "samurai " : "miko ") + std::to_string(skill) + " Lv " +
                     std::to_string(level));
        (samurai ? record().SaSkillList : record().MiSkillList)[size_t(skill)] = level;
        const int slot = skill >= 40 ? 4 : 0;
        Equip(samurai, slot, skill);
        BaseCharacter& hero = samurai ? static_cast<BaseCharacter&>(*sa) : *mi;
        hero.EquipStatus[0] = 1000;
        hero.EquipStatus[6] = 0;  // no points at the turn end, so a restoring spell's gain is its own
        hero.BuffAddStatusCal();
        const SkillItemData::SkillRecord& row =
            samurai ? *SkillItemData::SaSkill(skill) : *SkillItemData::MiSkill(skill);
        const std::string text = gc().SkillExplainTx(c, skill);
        BEnemyContoroller* e = PlainEnemy();
        const int shownCost = ButtonCost(SkillButton(samurai, slot));
        const Applied got = PlayAndWatch(samurai, slot, &e->gameObject());

        EXPECT_EQ(shownCost, got.paid) << "技消費 is what a press pays";
        EXPECT_EQ(shownCost, (100 - 10) * row.ReiCost / 100);
        std::map<int, bool> told;
        for (const Line& l : Lines(c, text)) {
          if (l.stat == -1) {
            EXPECT_EQ(l.value, got.healPercent) << "the heal";
          } else if (l.stat == 6) {
            EXPECT_EQ(l.value, got.points) << "the points restored";
          } else {
            EXPECT_EQ(l.value, got.gain.count(l.stat) ? got.gain.at(l.stat) : -1) << "stat " << l.stat;
            told[l.stat] = true;
          }
        }
        // A gain without a line of its own is named in the description, as the stances' guards are.
        const std::vector<int> described = PercentsIn(row.Explanation);
        for (const auto* gains : {&got.gain, &got.samuraiGain})
          for (auto [k, v] : *gains) {
            if (v == 0 || (gains == &got.gain && told[k])) continue;
            if (!samurai && gains == &got.samuraiGain && told[k]) continue;  // both heroes' buff
            EXPECT_NE(std::find(described.begin(), described.end(), v), described.end())
                << "stat " << k << " +" << v << " is told";
          }
        // The turns the description names are the turns its buffs last.
        static const std::regex turns(R"((\d)ターン)");
        std::smatch m;
        if (std::regex_search(row.Explanation, m, turns)) EXPECT_EQ(std::stoi(m[1]), got.longestTurns);

        bc->EnemyControllerList.clear();
        world->Destroy(&e->gameObject());
        Clean();
        PlaySeconds(0.1f);
      }
    }
  }
}

}  // namespace
}  // namespace kagura
