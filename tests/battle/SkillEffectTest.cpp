// The skills as the stage shows them, frame by frame: every blow lands while
// its skill's effect is shown, with a strike of its own where it lands; the
// effect is gone soon after the action; nothing of a vanished samurai shows; a
// fallen samurai's stance aura is gone at once.
#include "battle/SkillStage.h"
#include "platform/Camera.h"

namespace kagura {
namespace {

struct SkillLook {
  bool samurai;
  int skill;
  const char* effect;  // the effect that shows its blows (or, for a support skill, its working)
};

const SkillLook kLooks[] = {
    {true, 0, "EffSenzin"},           {true, 1, "EffShuneizin"},        {true, 2, "EffIai"},
    {true, 10, "EffIssen"},           {true, 11, "EffMikiri"},          {true, 12, "EffMeisou"},
    {true, 20, "EffHituretusen"},     {true, 21, "EffRoueizin"},        {true, 22, "EffIaiHou"},
    {true, 30, "EffMidareSenpuzin"},  {true, 31, "EffGeneinoTati"},     {true, 32, "EffIaiGeki"},
    {true, 40, "EffHissenranzan"},    {true, 41, "EffShinsokunoYaiba"}, {true, 42, "EffIaiMakoto"},
    {false, 0, "EffShinkouYaarashi"}, {false, 1, "EffShouKon"},         {false, 2, "EffKouBounoZin"},
    {false, 10, "EffTumuziKaze"},     {false, 11, "EffYuukonRanbu"},    {false, 12, "EffExplodeRen"},
    {false, 20, "EffYataGarasu"},     {false, 21, "EffTamashiOkuri"},   {false, 22, "EffShuurei"},
    {false, 30, "EffKamiNoSabaki"},   {false, 31, "EffAratamaShourai"}, {false, 32, "EffSintakunoGi"},
    {false, 40, "EffOnigouka"},       {false, 41, "EffKooriGeshiki"},   {false, 42, "EffRaisengeki"},
};

bool Stance(const SkillLook& s) {
  return s.samurai && (s.skill == 2 || s.skill == 22 || s.skill == 32 || s.skill == 42);
}

// Something of the object is drawn: a shown shape that is not see-through, or playing particles.
bool Drawn(GameObject* o) {
  if (!o || !o->activeInHierarchy()) return false;
  std::vector<SpriteRenderer*> shapes;
  o->GetComponentsInChildren(shapes);
  for (SpriteRenderer* r : shapes)
    if (Shown(*r) && r->sprite && r->color.a > 0.2f) return true;
  std::vector<ParticleSystem*> systems;
  o->GetComponentsInChildren(systems);
  for (ParticleSystem* p : systems)
    if (Shown(*p) && p->isPlaying() && p->size > 0.f) return true;
  return false;
}

// A strike of the effect shows within reach of the point.
bool StrikeNear(GameObject* effect, glm::vec3 at) {
  for (const auto& child : effect->children())
    if (child->name.rfind("Strike", 0) == 0 && child->activeInHierarchy() && Drawn(child.get()) &&
        glm::length(child->transform.position() - at) < 1.5f)
      return true;
  return false;
}

class SkillEffect : public SkillStage {
 protected:
  GameObject* EffectOf(const SkillLook& s) {
    return world->Find(std::string("EffectBox/") + (s.samurai ? "EffSaBox/" : "EffMiBox/") + s.effect);
  }
  BaseCharacter& Hero(bool samurai) { return samurai ? static_cast<BaseCharacter&>(*sa) : *mi; }
  // Takes a stance and lets an enemy's hit arm its counter, which then plays.
  void CounterAfterStance(BEnemyContoroller& attacker) {
    world->random.ScriptFloats({1.f, 100.f, 100.f});
    attacker.ATKDamageFunk(&sa->gameObject(), 0.f, true, 10.f);
    world->random.ClearScript();
    bc->MainBattleSituation = BattleSituation::EnemyTurn;
    attacker.ReturnFirstPosition();
  }
};

// Every skill of both heroes, on one enemy and on three: each blow (or a support skill's
// buff, heal or points) lands in a frame where the skill's effect is drawn, a strike of it
// at the enemy struck; and the effect is gone within a second of the hero's return.
TEST_F(SkillEffect, EveryBlowLandsWhileItsSkillsEffectShows) {
  for (int enemies : {1, 3}) {
    for (const SkillLook& s : kLooks) {
      SCOPED_TRACE(std::string(s.samurai ? "samurai " : "miko ") + std::to_string(s.skill) + " on " +
                   std::to_string(enemies));
      const int slot = s.skill >= 40 ? 4 : 0;
      Equip(s.samurai, slot, s.skill);
      BaseCharacter& hero = Hero(s.samurai);
      GameObject* effect = EffectOf(s);
      ASSERT_NE(effect, nullptr);
      std::vector<BEnemyContoroller*> foes;
      for (int i = 0; i < enemies; ++i) foes.push_back(PlainEnemy(100000, {1.2f * float(i - enemies / 2), 0.f, 1.5f}));
      hero.NowSpecialVal = 200.f;
      hero.NowHp = hero.Status[0] / 2;
      bc->WazaVal = 100;
      Ready(s.samurai, slot);
      Launch(hero, &foes[0]->gameObject());
      if (Stance(s)) {
        PlaySeconds(2.5f);
        ASSERT_TRUE(sa->IaiStance);
        CounterAfterStance(*foes[0]);
      }
      const bool support = (s.samurai ? SkillItemData::SaSkill(s.skill) : SkillItemData::MiSkill(s.skill))->Damage == 0;
      std::vector<int> hp;
      for (auto* e : foes) hp.push_back(e->NowHp);
      size_t buffs = hero.BuffDataList.size() + sa->BuffDataList.size();
      int points = bc->WazaVal, heroHp = hero.NowHp, landed = 0, back = -1;
      for (int frame = 0; frame < 30 * 9 && (back < 0 || frame < back + 30); ++frame) {
        world->StepFrames(1);
        for (size_t i = 0; i < foes.size(); ++i) {
          if (foes[i]->NowHp >= hp[i]) continue;
          hp[i] = foes[i]->NowHp;
          ++landed;
          EXPECT_TRUE(Drawn(effect)) << "a blow at frame " << frame << " with no effect shown";
          EXPECT_TRUE(StrikeNear(effect, foes[i]->transform().position() + glm::vec3(0.f, 1.f, 0.f)))
              << "no strike where the blow at frame " << frame << " landed";
        }
        const size_t nowBuffs = hero.BuffDataList.size() + sa->BuffDataList.size();
        // A support skill works in its routine; the turn end's points after it are no part of it.
        const bool acting = hero.CharcterSituation == Situation::Wait;
        if (support && acting && (nowBuffs > buffs || bc->WazaVal > points || hero.NowHp > heroHp)) {
          ++landed;
          EXPECT_TRUE(Drawn(effect)) << "it works at frame " << frame << " with no effect shown "
                                     << effect->activeInHierarchy() << " "
                                     << effect->GetComponent<ParticleSystem>()->playing << " "
                                     << effect->GetComponent<ParticleSystem>()->hold;
        }
        buffs = nowBuffs;
        points = bc->WazaVal;
        heroHp = hero.NowHp;
        // Home after its blows (a stance's counter starts once the attacker is back).
        if (back < 0 && landed > 0 && hero.CharcterSituation == Situation::None) back = frame;
      }
      EXPECT_GT(landed, 0) << "it landed";
      ASSERT_GE(back, 0) << "came home";
      EXPECT_FALSE(Drawn(effect)) << "gone within a second of the return";

      for (auto* e : foes) world->Destroy(&e->gameObject());
      bc->EnemyControllerList.clear();
      if (Stance(s)) {
        sa->IaiStance = false;
        BaseCharacter::StopEffect(sa->EffIaiStance);
      }
      for (BaseCharacter* h : {static_cast<BaseCharacter*>(sa), static_cast<BaseCharacter*>(mi)}) {
        h->BuffDataList.clear();
        h->BuffStatusChangeCal();
        h->BuffAddStatusCal();
      }
      PlaySeconds(0.1f);
    }
  }
}

// Every shape and particle under the samurai that is drawn, but the smoke he leaves.
std::vector<std::string> DrawnOfSamurai(GameObject* samurai) {
  std::vector<std::string> drawn;
  std::vector<SpriteRenderer*> shapes;
  samurai->GetComponentsInChildren(shapes);
  for (SpriteRenderer* r : shapes)
    if (Shown(*r) && r->sprite && r->color.a > 0.f) drawn.push_back(r->gameObject().name);
  std::vector<ParticleSystem*> systems;
  samurai->GetComponentsInChildren(systems);
  for (ParticleSystem* p : systems)
    if (Shown(*p) && p->isPlaying() && p->gameObject().name != "SmokeTrail") drawn.push_back(p->gameObject().name);
  return drawn;
}

TEST_F(SkillEffect, NothingOfTheSamuraiShowsWhileHeVanishesNotEvenHisSwordsGlow) {
  for (int skill : {1, 21, 31, 41}) {
    SCOPED_TRACE(skill);
    const int slot = skill >= 40 ? 4 : 0;
    Equip(true, slot, skill);
    sa->SwordGlowStart(1);  // the fire of 鬼業火 on his blade
    ASSERT_TRUE(Drawn(sa->FireSword.lock().get()));
    BEnemyContoroller* e = PlainEnemy();
    sa->NowSpecialVal = 200.f;
    bc->WazaVal = 100;
    Ready(true, slot);
    bc->TargetObj = e->gameObject().handle();
    bc->MainBattleSituation = BattleSituation::SamuraiTurn;
    sa->NoMove();
    sa->CharcterSituation = Situation::Move;
    int vanishedFrames = 0;
    for (int frame = 0; frame < 30 * 4; ++frame) {
      world->StepFrames(1);
      if (sa->SamuraiModel.lock()->activeSelf()) continue;
      ++vanishedFrames;
      EXPECT_EQ(DrawnOfSamurai(&sa->gameObject()), std::vector<std::string>{}) << "frame " << frame;
    }
    EXPECT_GT(vanishedFrames, 0);
    EXPECT_TRUE(sa->SamuraiModel.lock()->activeSelf()) << "back again";
    EXPECT_TRUE(sa->KatanaRightArm.lock()->activeSelf()) << "his sword in hand again";
    EXPECT_TRUE(Drawn(sa->FireSword.lock().get())) << "and its glow";
    world->Destroy(&e->gameObject());
    bc->EnemyControllerList.clear();
    sa->BuffDataList.clear();
    PlaySeconds(0.1f);
  }
}

// The glow lies along the drawn blade, up and out from his hand, not over his face.
TEST_F(SkillEffect, TheGlowRunsAlongTheBladeInThePicture) {
  sa->SwordGlowStart(3);
  PlaySeconds(0.1f);
  const Camera* cam = MainCamera(*world);
  ASSERT_NE(cam, nullptr);
  GameObject* glow = sa->LightningSword.lock().get();
  std::vector<SpriteRenderer*> pieces;
  glow->GetComponentsInChildren(pieces);
  ASSERT_GE(pieces.size(), 4u);
  const auto feet = cam->WorldToScreen(sa->transform().position(), 540, 960);
  const auto first = cam->WorldToScreen(pieces.front()->transform().position(), 540, 960);
  const auto last = cam->WorldToScreen(pieces.back()->transform().position(), 540, 960);
  ASSERT_TRUE(feet && first && last);
  EXPECT_GT(last->x - first->x, 5.f) << "the blade leans out to his side";
  EXPECT_LT(last->y, first->y - 5.f) << "and runs up to its tip";
  EXPECT_GT(first->x, feet->x) << "from his sword hand";
}

TEST_F(SkillEffect, AFallenSamuraisStanceIsGoneAtOnceAndAStoppedStanceShowsNothing) {
  for (bool fall : {true, false}) {
    SCOPED_TRACE(fall ? "he falls" : "its particles are stopped");
    Equip(true, 0, 2);
    bc->WazaVal = 100;
    Ready(true, 0);
    Play(*sa, nullptr, 2.5f);
    ASSERT_TRUE(sa->IaiStance);
    GameObject* aura = sa->EffIaiStance.lock().get();
    ASSERT_TRUE(Drawn(aura));
    if (fall) {
      BEnemyContoroller* e = PlainEnemy();
      world->random.ScriptFloats({1.f, 100.f, 100.f});
      sa->NowHp = 1;
      e->ATKDamageFunk(&sa->gameObject(), 0.f, true, 100.f);
      world->random.ClearScript();
      ASSERT_FALSE(sa->Alive());
      EXPECT_FALSE(sa->IaiStance);
    } else {
      // As a story scene stops it: its particles alone.
      aura->GetComponent<ParticleSystem>()->Stop();
    }
    PlaySeconds(0.1f);
    EXPECT_FALSE(Drawn(aura)) << "nothing of the stance 0.1 s later";
    sa->NowHp = sa->Status[0];
    sa->IaiStance = false;
    bc->EnemyControllerList.clear();
  }
}

}  // namespace
}  // namespace kagura
