#pragma once
// The bare battle stage with what the skill tests share: equipping a skill in
// a slot, playing a prepared action as the battle would move it, and heroes and
// youkai with plain numbers so that a hit's damage is easy to foretell.
#include <cmath>
#include <string>

#include "battle/CombatStage.h"
#include "content/SkillEffects.h"

namespace kagura {

class SkillStage : public CombatStage {
 protected:
  // The stage with the heroes' effects, swords and props as the battle scene has them.
  void SetUp() override {
    CombatStage::SetUp();
    World& w = *world;
    auto* effects = w.CreateObject("EffectBox");
    bc->EffectBox = effects->handle();
    battlescene::DressSkillEffects(w, effects);
    battlescene::DressSamurai(w, &sa->gameObject());
    battlescene::DressMiko(w, &mi->gameObject());
    sa->SamuraiStart();
    mi->MikoStart();
    // No damage numbers: each hit then draws exactly its three numbers (spread, critical, evasion).
    bc->DamageTxArray.clear();
  }
  // Puts a skill in a hero's slot and sets the hero up again, so the slot binds it.
  // The hero's stats, HP and buffs as the test set them stay.
  void Equip(bool samurai, int slot, int skill) {
    auto& slots = samurai ? record().SaEqipSkill : record().MiEqipSkill;
    slots[size_t(slot)] = skill;
    BaseCharacter& hero = samurai ? static_cast<BaseCharacter&>(*sa) : *mi;
    const auto stats = hero.EquipStatus;
    const int lv = hero.Lv, hp = hero.NowHp;
    if (samurai)
      sa->SamuraiStart();
    else
      mi->MikoStart();
    hero.EquipStatus = stats;
    hero.Lv = lv;
    hero.NowHp = hp;
    hero.BuffStatusChangeCal();
    hero.BuffAddStatusCal();
  }
  // Prepares a slot the way a pressed button does: its cost taken, then the slot made ready.
  void Ready(bool samurai, int slot) {
    const int skill = (samurai ? record().SaEqipSkill : record().MiEqipSkill)[size_t(slot)];
    bc->WazaVal -= samurai ? sa->SaSkillCostCal(skill) : mi->MiSkillCostCal(skill);
    if (samurai)
      sa->SaSkillGetRedy(slot);
    else
      mi->MiSkillGetRedy(slot);
  }
  // The move the battle starts for a prepared action, then the action to its end.
  void Play(BaseCharacter& hero, GameObject* target, float seconds) {
    Launch(hero, target);
    PlaySeconds(seconds);
  }
  // The move the battle starts for a prepared action, left to the caller to play.
  void Launch(BaseCharacter& hero, GameObject* target) {
    bc->TargetObj = target ? target->handle() : Ref<GameObject>{};
    bc->MainBattleSituation = hero.IsSamurai() ? BattleSituation::SamuraiTurn : BattleSituation::MikoTurn;
    if (hero.ATKMovePosition == ATKPosition::Target)
      hero.ForTargetMove();
    else if (hero.ATKMovePosition == ATKPosition::All)
      hero.AllTargetMove();
    else
      hero.NoMove();
    hero.CharcterSituation = Situation::Move;
  }
  // Attack a, defence 0, no critical and no evasion, level 1: a hit of ratio r takes
  // (int)(spread x r / 100 x a x 1.01).
  void PlainHero(BaseCharacter& hero, int attack = 100) {
    hero.EquipStatus[1] = attack;
    hero.EquipStatus[4] = 0;
    hero.EquipStatus[5] = 0;
    hero.BuffAddStatusCal();
    hero.Lv = 1;
  }
  BEnemyContoroller* PlainEnemy(int hp = 100000, glm::vec3 at = {0.f, 0.f, 1.5f}) {
    BEnemyContoroller* e = AddEnemy("Kappahumanoid", 10, 0, at);
    e->Status[2] = 0;
    e->Status[3] = 0;
    e->Status[4] = 0;
    e->NowHp = hp;
    // Never broken by accident: a break pays options and slows time.
    e->Break = e->NowBreak = 1000.f;
    return e;
  }
  // Hits that land with no critical at spread 1, for n hits.
  void ScriptPlainHits(int n) {
    for (int i = 0; i < n; ++i) world->random.ScriptFloats({1.f, 100.f, 100.f});
  }
  // A hit of ratio r as PlainHero and PlainEnemy make it.
  static int PlainDamage(int ratio, int attack = 100) {
    return std::max(1, int(1.f * (1.f * ((float(ratio) / 100.f) * float(attack) * 1.01f))));
  }
  int& Bonus(bool samurai, int skill, int slot) {
    return (samurai ? gc().SaEquipSkillOpArray : gc().MiEquipSkillOpArray)[size_t(skill)][size_t(slot)];
  }
  bool Has(const BaseCharacter& c, const std::string& buff) const {
    for (const BuffData& b : c.BuffDataList)
      if (b.BuffName == buff) return true;
    return false;
  }
  static bool Playing(const Ref<GameObject>& effect) {
    auto e = effect.lock();
    auto* p = e ? e->GetComponent<ParticleSystem>() : nullptr;
    return e && e->activeSelf() && p && p->playing;
  }
};

}  // namespace kagura
