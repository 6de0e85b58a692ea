// The thirty skills as the window shows them, drawn offscreen in the real battle
// scene at each skill's first strike: their effects are told apart by a coarse
// signature of colour and shape. With KAGURA_SKILL_SHOTS set to a folder, the
// pictures are kept there too (tools/skill-sheet makes a contact sheet of them).
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>

#include "battle/BattleDay.h"
#include "platform/Presentation.h"
#include "platform/Transform.h"
#include "platform/sdl/SdlHost.h"

namespace kagura {
namespace {

constexpr int kW = 270, kH = 480;

// Where an effect's pixels lie and what colours they are, each part summing to 1.
struct Signature {
  std::array<float, 14> colour{};  // 12 hues, then pale and dark greys
  std::array<float, 25> shape{};   // a 5 x 5 grid over the pixels' box
  int pixels = 0;
};

float Distance(const Signature& a, const Signature& b) {
  float c = 0.f, s = 0.f;
  for (size_t i = 0; i < a.colour.size(); ++i) c += std::abs(a.colour[i] - b.colour[i]);
  for (size_t i = 0; i < a.shape.size(); ++i) s += std::abs(a.shape[i] - b.shape[i]);
  return 0.5f * c + 0.5f * s;
}

int Bin(Uint8 r8, Uint8 g8, Uint8 b8) {
  const float r = float(r8) / 255.f, g = float(g8) / 255.f, b = float(b8) / 255.f;
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  if (mx - mn < 0.15f * std::max(mx, 0.01f) || mx - mn < 0.06f) return mx > 0.6f ? 12 : 13;
  float h = mx == r ? (g - b) / (mx - mn) : mx == g ? 2.f + (b - r) / (mx - mn) : 4.f + (r - g) / (mx - mn);
  h = std::fmod(h * 60.f + 360.f, 360.f);
  return std::min(11, int(h / 30.f));
}

// The pixels that the effects change: the frame against the same frame with them hidden.
Signature Sign(const SDL_Surface& with, const SDL_Surface& without) {
  Signature sig;
  std::vector<std::pair<int, int>> at;
  auto px = [](const SDL_Surface& s, int x, int y) {
    return static_cast<const Uint32*>(s.pixels)[y * (s.pitch / 4) + x];
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Uint8 r, g, b, r0, g0, b0;
      SDL_GetRGB(px(with, x, y), with.format, &r, &g, &b);
      SDL_GetRGB(px(without, x, y), without.format, &r0, &g0, &b0);
      const int change = std::max({std::abs(r - r0), std::abs(g - g0), std::abs(b - b0)});
      if (change < 30) continue;
      at.push_back({x, y});
      // Its colour where it covers the stage, not where the stage shows through.
      if (change >= 80) sig.colour[size_t(Bin(r, g, b))] += 1.f;
    }
  sig.pixels = int(at.size());
  if (at.empty()) return sig;
  int x0 = kW, y0 = kH, x1 = 0, y1 = 0;
  for (auto [x, y] : at) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  for (auto [x, y] : at) {
    const int gx = std::min(4, (x - x0) * 5 / std::max(1, x1 - x0 + 1));
    const int gy = std::min(4, (y - y0) * 5 / std::max(1, y1 - y0 + 1));
    sig.shape[size_t(gy * 5 + gx)] += 1.f;
  }
  float coloured = 0.f;
  for (float v : sig.colour) coloured += v;
  for (float& v : sig.colour) v /= std::max(coloured, 1.f);
  for (float& v : sig.shape) v /= float(at.size());
  return sig;
}

struct Pick {
  bool samurai;
  int skill;           // -1 the normal attack
  const char* effect;  // the effect that shows its blows (or a support skill's working)
};

const Pick kPicks[] = {
    {true, -1, "EffSaSlash"},         {true, 0, "EffSenzin"},
    {true, 1, "EffShuneizin"},        {true, 2, "EffIai"},
    {true, 10, "EffIssen"},           {true, 11, "EffMikiri"},
    {true, 12, "EffMeisou"},          {true, 20, "EffHituretusen"},
    {true, 21, "EffRoueizin"},        {true, 22, "EffIaiHou"},
    {true, 30, "EffMidareSenpuzin"},  {true, 31, "EffGeneinoTati"},
    {true, 32, "EffIaiGeki"},         {true, 40, "EffHissenranzan"},
    {true, 41, "EffShinsokunoYaiba"}, {true, 42, "EffIaiMakoto"},
    {false, -1, "EffMiNATK"},         {false, 0, "EffShinkouYaarashi"},
    {false, 1, "EffShouKon"},         {false, 2, "EffKouBounoZin"},
    {false, 10, "EffTumuziKaze"},     {false, 11, "EffYuukonRanbu"},
    {false, 12, "EffExplodeRen"},     {false, 20, "EffYataGarasu"},
    {false, 21, "EffTamashiOkuri"},   {false, 22, "EffShuurei"},
    {false, 30, "EffKamiNoSabaki"},   {false, 31, "EffAratamaShourai"},
    {false, 32, "EffSintakunoGi"},    {false, 40, "EffOnigouka"},
    {false, 41, "EffKooriGeshiki"},   {false, 42, "EffRaisengeki"},
};

class SkillLook : public BattleDay {
 protected:
  void SetUp() override {
    EnterBattle([](SaveData& r) {
      r.NowDay = 12;
      r.BAuto = false;
    });
    ASSERT_GE(StepUntilRegistered(), 0);
    ClearAndHold();
    PlaySeconds(1.f);
    if (const char* dir = std::getenv("KAGURA_SKILL_SHOTS")) shots_ = dir;
  }

  BEnemyContoroller* Foe() {
    GameObject* o = world->Instantiate("Enemy/Kappahumanoid", bc().EnemyBox.lock().get());
    o->name = "Kappahumanoid";
    o->transform.localPosition = bc().EPosition32;
    o->transform.localRotation = Transform::Euler({0.f, 180.f, 0.f});
    auto* e = o->GetComponent<BEnemyContoroller>();
    e->Lv = 10;
    e->EnemyStart();
    e->EnemyNo = 0;
    e->NowHp = 1000000;
    e->Break = e->NowBreak = 1000.f;
    e->Status[3] = 0;  // no evasion: every blow lands
    e->Status[4] = 0;
    bc().EnemyControllerList.push_back(RefTo(e));
    bc().TargetObj = o->handle();
    return e;
  }

  // The skill in its slot, the hero set up again to bind it.
  void Equip(const Pick& p, int slot) {
    (p.samurai ? record().SaEqipSkill : record().MiEqipSkill)[size_t(slot)] = p.skill;
    if (p.samurai)
      sa().SamuraiStart();
    else
      mi().MikoStart();
  }

  void Press(bool samurai, int slot) {
    BaseCharacter& hero = samurai ? static_cast<BaseCharacter&>(sa()) : mi();
    hero.NowSpecialVal = 200.f;
    bc().WazaVal = 100;
    bc().TouchEnable = true;
    bc().MainBattleSituation = samurai ? BattleSituation::SamuraiTurn : BattleSituation::MikoTurn;
    hero.CharcterSituation = Situation::InputWait;
    if (slot < 0)
      samurai ? bc().SaNATKButton() : bc().MiNATKButton();
    else if (samurai)
      bc().SaSkillButton(slot);
    else
      bc().MiSkillButton(slot);
  }

  // Steps (every bar held still) until `landed`, at most 6 s; true when it came.
  bool StepUntil(const std::function<bool()>& landed) {
    for (int i = 0; i < 180; ++i) {
      StillBars();
      world->StepFrames(1);
      if (landed()) return true;
    }
    return false;
  }

  // The frame, and the same frame without the skill's effect: what differs is the effect alone.
  // Both on the stage as it is lit for a day (a special darkens it), so that a look is told by
  // itself, not by what shows through it.
  Signature Picture(const Pick& p, const std::string& name) {
    if (!shots_.empty()) SaveScreenshot(*world, 540, 960, shots_ + "/" + name + ".png");
    bc().BackGroundMaterialChange(0);
    SurfacePtr with = RenderToSurface(*world, kW, kH);
    GameObject* effect = bc().EffectBox.lock()->Find(std::string(p.samurai ? "EffSaBox/" : "EffMiBox/") + p.effect);
    const bool active = effect && effect->activeSelf();
    if (effect) effect->SetActive(false);
    SurfacePtr without = RenderToSurface(*world, kW, kH);
    if (effect) effect->SetActive(active);
    return with && without ? Sign(*with, *without) : Signature{};
  }

  // Plays the skill on one youkai and takes its picture at its first strike (or, for a support
  // skill, when it works; for a stance, at its counter's cut).
  Signature FirstStrike(const Pick& p) {
    const int slot = p.skill >= 40 ? 4 : 0;
    if (p.skill >= 0) Equip(p, slot);
    BEnemyContoroller* e = Foe();
    BaseCharacter& hero = p.samurai ? static_cast<BaseCharacter&>(sa()) : mi();
    hero.NowHp = hero.Status[0] / 2;
    const bool stance = p.samurai && (p.skill == 2 || p.skill == 22 || p.skill == 32 || p.skill == 42);
    Press(p.samurai, p.skill >= 0 ? slot : -1);
    if (stance) {
      EXPECT_TRUE(StepUntil([&] { return hero.CharcterSituation == Situation::None; }));
      world->random.ScriptFloats({1.f, 100.f, 100.f});
      e->ATKDamageFunk(&sa().gameObject(), 0.f, true, 1.f);
      world->random.ClearScript();
      bc().MainBattleSituation = BattleSituation::EnemyTurn;
      e->ReturnFirstPosition();
    }
    const int hp = e->NowHp, heroHp = hero.NowHp, points = bc().WazaVal;
    const size_t buffs = sa().BuffDataList.size() + mi().BuffDataList.size();
    const bool landed = StepUntil([&] {
      const bool works =
          hero.CharcterSituation == Situation::Wait &&
          (sa().BuffDataList.size() + mi().BuffDataList.size() > buffs || hero.NowHp > heroHp || bc().WazaVal > points);
      const bool support =
          p.skill >= 0 && (p.samurai ? SkillItemData::SaSkill(p.skill) : SkillItemData::MiSkill(p.skill))->Damage == 0;
      return e->NowHp < hp || (support && works);
    });
    EXPECT_TRUE(landed);
    const Signature sig =
        Picture(p, std::string(p.samurai ? "sa" : "mi") +
                       (p.skill < 0 ? "-attack" : (p.skill < 10 ? "0" : "") + std::to_string(p.skill)));
    // The action to its end, and the stage clean for the next.
    StepUntil([&] { return hero.CharcterSituation == Situation::None && sa().CharcterSituation == Situation::None; });
    PlaySeconds(0.8f);
    sa().IaiStance = false;
    BaseCharacter::StopEffect(sa().EffIaiStance);
    for (BaseCharacter* h : {static_cast<BaseCharacter*>(&sa()), static_cast<BaseCharacter*>(&mi())}) {
      h->BuffDataList.clear();
      h->BuffStatusChangeCal();
      h->BuffAddStatusCal();
    }
    bc().EnemyControllerList.clear();
    world->Destroy(&e->gameObject());
    PlaySeconds(0.1f);
    return sig;
  }

  std::string shots_;
};

std::string Name(const Pick& p) {
  return std::string(p.samurai ? "samurai " : "miko ") + (p.skill < 0 ? "attack" : std::to_string(p.skill));
}

TEST_F(SkillLook, TheThirtySkillsLookPairwiseDifferentAtTheirFirstStrike) {
  // The normal attacks too: they may look like no skill either.
  const std::vector<Pick> picks(std::begin(kPicks), std::end(kPicks));
  std::vector<Signature> sigs;
  for (const Pick& p : picks) {
    SCOPED_TRACE(Name(p));
    sigs.push_back(FirstStrike(p));
    EXPECT_GT(sigs.back().pixels, 150) << "its effect shows";
  }
  // Look-alikes measure below 0.1 (the same look given to two skills: 0.03 and 0.09); the closest
  // two of the thirty-two now stand 0.33 apart.
  constexpr float kApart = 0.2f;
  for (size_t i = 0; i < picks.size(); ++i)
    for (size_t j = i + 1; j < picks.size(); ++j) {
      EXPECT_GT(Distance(sigs[i], sigs[j]), kApart) << Name(picks[i]) << " looks like " << Name(picks[j]);
    }
  if (!shots_.empty()) {
    // His sword aglow with 鬼業火's fire, for the sheet.
    sa().SwordElement = 1;
    sa().KatanaRightArmAppear();
    PlaySeconds(0.2f);
    SaveScreenshot(*world, 540, 960, shots_ + "/sa-glow.png");
  }
}

}  // namespace
}  // namespace kagura
