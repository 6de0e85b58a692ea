// What the samurai and the shrine maiden share: their skill slots and buttons,
// the start of a turn, skill costs, the status panel, and the small steps their
// action routines are written in (place an effect, a hit, a wave of hits).
#include <algorithm>
#include <string>

#include "battle/BEnemyContoroller.h"
#include "battle/BaseCharacter.h"
#include "battle/BattleController.h"
#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/GameObject.h"
#include "platform/Lookup.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

// Gives -1 for a youkai, a missing save, a negative slot or a slot past the end of the saved list,
// so callers can pass the result straight on to SkillRow.
int BaseCharacter::EquippedSkill(int slot) const {
  const SaveJson* s = saveJson();
  const int c = CharacterIndex();
  if (!s || c < 0 || slot < 0) return -1;
  const std::vector<int>& slots = c == 0 ? s->SaveDataClass.SaEqipSkill : s->SaveDataClass.MiEqipSkill;
  return size_t(slot) < slots.size() ? slots[size_t(slot)] : -1;
}

const SkillItemData::SkillRecord* BaseCharacter::SkillRow(int skillNo) const {
  const int c = CharacterIndex();
  if (c == 0) return SkillItemData::SaSkill(skillNo);
  if (c == 1) return SkillItemData::MiSkill(skillNo);
  return nullptr;
}

// A youkai's index of -1 is handed on as it is. The cost is 0 when there is no game controller,
// which makes every skill count as affordable in SkillSlotsTurnStart.
int BaseCharacter::HeroSkillCost(int skillNo) const {
  const GameController* gc = gameController();
  return gc ? gc->SkillCostCal(CharacterIndex(), skillNo) : 0;
}

int BaseCharacter::StatusGain(int skillNo, int stat) const {
  const GameController* gc = gameController();
  return gc ? gc->SkillStatusVal(CharacterIndex(), skillNo, stat) : 0;
}

void BaseCharacter::HeroPanelSetUp(const char* imageName) {
  auto bc = BattleControllerScript.lock();
  const Lookup box = Lookup(bc ? bc->BattleUIBox.lock().get() : nullptr, "hero panel").Below("CharacterBox");
  UICharacterBox = HandleOf(box.root());
  const Lookup image = box.Below(imageName);
  // Without the picture object none of the bars is bound and the two refreshes below are skipped.
  if (!image.root()) return;
  HpSlider = image.Get<Slider>("HpSlider");
  HpText = image.Get<Text>("HpTx");
  SpecialSlider = image.Get<Slider>("SpecialSlider");
  // The refreshes come last, after the handles are bound, so that the panel opens with the current
  // values.
  HpSliderTxChange();
  SpecialSliderChange();
}

// SkillSlots is passed by value but holds references, so the writes here land in the hero's own
// arrays.
void BaseCharacter::SkillButtonsSetUp(GameObject* attackBox, SkillSlots slots) {
  const Lookup content = Lookup(attackBox, "skill buttons").Below("Scroll View/Viewport/Content");
  for (int i = 0; i < kSkillSlots; ++i) {
    const size_t u = size_t(i);
    // A slot binds only a skill with its routine; any other can never be pressed.
    const SkillItemData::SkillRecord* row = slots.starter[u] ? SkillRow(EquippedSkill(i)) : nullptr;
    // Set before the button is looked up, so the flag is right even for a slot whose button object
    // is missing.
    slots.touch[u] = row != nullptr;
    const Lookup button = content.Below("Button" + std::to_string(i));
    slots.button[u] = HandleOf(button.root());
    if (!button.root()) continue;
    const Lookup cover = button.Below("HideImage");
    slots.cover[u] = HandleOf(cover.root());
    slots.remain[u] = cover.Get<Text>("RemainCool");
    if (cover.root()) cover.root()->SetActive(false);
    button.root()->SetActive(row != nullptr);
    if (!row) continue;
    SetText(button.Get<Text>("Name"), row->SkillName);
    SetText(button.Get<Text>("CoolTime"), "再使用 " + std::to_string(row->CoolTime));
    SetText(button.Get<Text>("SkillCost"), "技消費 " + std::to_string(HeroSkillCost(EquippedSkill(i))));
  }
}

void BaseCharacter::SkillSlotsTurnStart(SkillSlots slots, int exceptSlot) {
  auto bc = BattleControllerScript.lock();
  // The cool-downs run on below zero with no floor; anything under 1 counts as ready. A slot set
  // to 3 shows 2 at the next turn start, then 1, and is free at the third.
  const int points = bc ? bc->WazaVal : 0;
  // 1, 2.
  for (int& c : slots.coolTime) c -= 1;
  // The pool is rebuilt from nothing each turn; otherwise slots that were ready earlier would stay
  // in it.
  slots.autoPool.clear();
  // 3.
  for (int i = 0; i < kSkillSlots; ++i) {
    const size_t u = size_t(i);
    if (!slots.starter[u]) continue;
    const int cool = slots.coolTime[u];
    bool pressable = true;
    if (cool >= 1) {
      SetText(slots.remain[u], std::to_string(cool));
      pressable = false;
    } else if (i == kSkillSlots - 1) {
      // The last slot is paid from the special gauge, needs 200 of it and never enters the auto
      // pool.
      pressable = NowSpecialVal >= 200.f;
      if (!pressable) SetText(slots.remain[u], "");
    } else if (i != exceptSlot && points >= HeroSkillCost(EquippedSkill(i))) {
      // Cost and exceptSlot decide only about the pool. A slot too dear for the current points
      // stays uncovered and pressable here.
      slots.autoPool.push_back(i);
    }
    SetShown(slots.cover[u], !pressable);
    slots.touch[u] = pressable;
  }
}

Ref<GameObject> BaseCharacter::SceneEffect(const char* box, const char* name) const {
  auto bc = BattleControllerScript.lock();
  GameObject* stage = bc ? bc->EffectBox.lock().get() : nullptr;
  // With no stage object from the battle controller, the box is searched by path in the whole
  // world instead.
  GameObject* effects = stage ? stage->Find(box) : world().Find(std::string("EffectBox/") + box);
  return Lookup(effects, std::string("scene effects ") + box).Handle(name);
}

Ref<GameObject> BaseCharacter::NearEffect(const char* name) const {
  return Lookup(gameObject().Find("NearEffBox"), "effects near " + gameObject().name).Handle(name);
}

void BaseCharacter::NearEffectsSetUp(Ref<GameObject>& lvUp, std::array<Ref<GameObject>, 7>& statusUp) const {
  // The array index is the stat index used in Status and BuffData. Entries 0 and 6 are left as
  // they were.
  lvUp = NearEffect("EffLvUp");
  statusUp[1] = NearEffect("EffATKUp");
  statusUp[2] = NearEffect("EffDEFUp");
  statusUp[3] = NearEffect("EffSPDUp");
  statusUp[4] = NearEffect("EffDodgeUp");
  statusUp[5] = NearEffect("EffCriUp");
}

GameObject* BaseCharacter::SelectedTarget() const {
  auto bc = BattleControllerScript.lock();
  return bc ? bc->TargetObj.lock().get() : nullptr;
}

// Without a target the effect starts where it already is. Holding it for the action lets later
// hits make it burst where they land, until the action returns.
void BaseCharacter::PlaceEffect(const Ref<GameObject>& effect, GameObject* target) {
  auto e = effect.lock();
  if (!e) return;
  if (target) ChangeScaleForCameraDistance(e.get(), target->transform.position());
  StartEffect(e.get());
  HoldForAction(e.get());
}

void BaseCharacter::CriticalBoost(int value, const std::string& name) {
  // The entry names stat 5, no ratio, the flat value and one turn. As the name is not checked,
  // calling this twice leaves two entries.
  BuffDataList.push_back({5, 0, value, 1, name});
  BuffStatusChangeCal();
  BuffAddStatusCal();
}

void BaseCharacter::Hit(GameObject* target, float breakDamage, float ratio, bool judge) {
  if (!target) return;
  // The damage step must come first: it sets AvoidSuccess and lastHitIgnored_, which
  // DamageEffectPlay reads to decide whether to show an effect.
  ATKDamageFunk(target, breakDamage, judge, ratio);
  DamageEffectPlay(target);
}

void BaseCharacter::Wave(float breakDamage, float ratio, bool judge) {
  auto bc = BattleControllerScript.lock();
  if (!bc) return;
  // A snapshot: a death during the wave changes the list.
  const std::vector<Ref<BEnemyContoroller>> enemies = bc->EnemyControllerList;
  // Each handle is locked when its turn comes, so an enemy that has gone by then is skipped.
  for (const auto& r : enemies)
    if (auto e = r.lock()) Hit(&e->gameObject(), breakDamage, ratio, judge);
}

}  // namespace kagura
