// The youkai kinds: one row each, read by the set-up (numbers and routines), the
// attack routines (timings, sounds, effects), the templates (height, drawing) and
// their looks (effects, charge glow). A new kind is a row here, its drawing under
// data/art/figures, and routines of its own only if no shared shape fits.
#include <stdexcept>

#include "battle/BEnemyContoroller.h"

namespace kagura {

namespace {

using Self = BEnemyContoroller;
// The tag picks one of two sound lists and the number is a place in that list, so Enemy(0) and
// Chara(0) are different entries. Keep the list in mind when changing a row's number.
constexpr EnemySound Enemy(int i) { return {EnemySound::List::Enemy, i}; }
constexpr EnemySound Chara(int i) { return {EnemySound::List::Chara, i}; }
// Where the aimed effects sit on a hero: the iron rat's bite over his chest, the wisps and haze beside his head.
constexpr glm::vec3 kAtTheWound{0.f, 0.73f, 0.f};
// Shared by the Youko and Baku rows as their effectOffset, which the routines hand to
// EffectAtTarget. Moving it shifts both effects.
constexpr glm::vec3 kBeside{0.3f, 1.f, -0.3f};
// The two kinds that strike both heroes stand between them.
constexpr glm::vec3 kSweepSpot{0.f, 0.f, -2.6f};
// Yukiotoko's spot for the two-fisted slam, 0.2 away on z from the one KarakasaObake sweeps from.
// Rows that name no allTargetPosition keep the field's default.
constexpr glm::vec3 kSlamSpot{0.f, 0.f, -2.4f};

// Elements by their one colour.
constexpr Color kThunder{1.f, 0.9f, 0.3f, 1.f};
// Tints Tesso's bite, the one effect in this colour.
constexpr Color kBlood{0.85f, 0.16f, 0.22f, 1.f};
constexpr Color kSoul{0.55f, 0.75f, 1.f, 0.95f};
// Shared by the effects of Yukinko and Yukionna and by Yukionna's charge glow, so a change here
// recolours both kinds.
constexpr Color kIce{0.72f, 0.92f, 1.f, 0.95f};
// Oni's charge glow and his release use the same colour, so the glow announces what is coming. The
// other chargers pair their colours in the same way.
constexpr Color kFire{1.f, 0.38f, 0.12f, 1.f};
constexpr Color kWind{0.45f, 0.92f, 0.58f, 0.95f};
constexpr Color kHaze{0.62f, 0.34f, 0.86f, 0.9f};

// Builds the table in a fixed order, and kind_ is a position in it: Kappahumanoid is 0, Dog is 3.
// Designated initialisers must follow the order in which EnemyKindData declares its fields, and a
// field left out takes its default. The decide and attack routines of a row belong together, since
// the first settles the move that the second relies on. An effect name must be spelled the same in
// the effects list and where it is asked for, either in the row's effect field or, as with
// EffOnigouka, inside a routine.
std::vector<EnemyKindData> BuildKinds() {
  // clang-format off
  return {
      {.name = "Kappahumanoid", .displayName = "河童",
       .hp = 1.f, .atk = 1.f, .def = 1.f, .speed = 1.f, .breakk = 2.f,
       .strikeDelay = 0.5f, .sound = Enemy(1),
       .decide = &Self::KappaSkilldeceide, .attack = &Self::KappaATK},
      {.name = "KarakasaObake",
       .hp = 1.f, .atk = 0.8f, .def = 1.f, .speed = 1.f, .breakk = 1.25f,
       .strikeDelay = 0.8f, .sound = Enemy(0), .glideBack = true, .allTargetPosition = kSweepSpot,
       .decide = &Self::KasaSkilldeceide, .attack = &Self::KasaATK},
      {.name = "Kamaitati",
       .hp = 1.2f, .atk = 1.2f, .def = 1.f, .speed = 1.3f, .breakk = 1.5f,
       .strikeDelay = 0.6f, .sound = Chara(0),
       .decide = &Self::KamaitatiSkilldeceide, .attack = &Self::KamaitatiATK},
      {.name = "Dog",
       .hp = 0.8f, .atk = 1.f, .def = 1.f, .speed = 1.3f, .breakk = 1.25f,
       .strikeDelay = 0.4f, .sound = Enemy(2),
       .decide = &Self::DogSkilldeceide, .attack = &Self::DogATK},
      {.name = "Yukiotoko",
       .hp = 1.2f, .atk = 1.3f, .def = 1.f, .speed = 0.8f, .breakk = 2.f,
       .strikeDelay = 0.5f, .sound = Enemy(0), .allTargetPosition = kSlamSpot,
       .decide = &Self::YOSkilldeceide, .attack = &Self::YOATK},
      {.name = "Rokurokubi",
       .hp = 1.5f, .atk = 1.f, .def = 1.f, .speed = 1.f, .breakk = 1.f,
       .strikeDelay = 0.4f, .sound = Enemy(0),
       .decide = &Self::RokSkilldeceide, .attack = &Self::RokATK,
       .height = 2.6f},
      {.name = "Inugami",
       .hp = 1.f, .atk = 1.25f, .def = 1.f, .speed = 1.2f, .breakk = 2.f,
       .strikeDelay = 0.7f, .sound = Chara(15), .effect = "Sander", .effectLead = 0.7f,
       .decide = &Self::IGSkilldeceide, .attack = &Self::IGATK,
       .effects = {{"Sander", kThunder, 1.4f, 0.5f}}},
      {.name = "Tesso",
       .hp = 0.9f, .atk = 1.2f, .def = 0.9f, .speed = 1.2f, .breakk = 1.8f,
       .strikeDelay = 0.6f, .sound = Chara(17), .effect = "EffShouKon", .effectOffset = kAtTheWound, .effectLead = 0.4f,
       .decide = &Self::TessoSkilldeceide, .attack = &Self::TessoATK,
       .effects = {{"EffShouKon", kBlood, 1.1f, 0.5f}}},
      {.name = "Yuurei",
       .hp = 1.4f, .atk = 1.f, .def = 1.f, .speed = 1.f, .breakk = 3.f,
       .strikeDelay = 0.4f, .sound = Enemy(0), .afterHit = 0.6f, .glideBack = true,
       .decide = &Self::YuureiSkilldeceide, .attack = &Self::YuureiATK},
      {.name = "Nurarihyon",
       .hp = 1.f, .atk = 1.8f, .def = 1.f, .speed = 0.7f, .breakk = 1.25f,
       .strikeDelay = 0.4f, .sound = Enemy(0),
       .decide = &Self::NuraSkilldeceide, .attack = &Self::NuraATK},
      {.name = "Hannya",
       .hp = 1.3f, .atk = 1.1f, .def = 0.8f, .speed = 1.1f, .breakk = 1.8f,
       .strikeDelay = 0.4f, .sound = Chara(0),
       .decide = &Self::HannyaSkilldeceide, .attack = &Self::HannyaATK},
      {.name = "ChoutinObake",
       .hp = 0.9f, .atk = 0.9f, .def = 0.9f, .speed = 0.9f, .breakk = 2.f,
       .strikeDelay = 0.4f, .sound = Enemy(0), .afterHit = 0.6f, .glideBack = true,
       .decide = &Self::ChotinSkilldeceide, .attack = &Self::ChotinATK},
      {.name = "HitotumeKozou",
       .hp = 1.3f, .atk = 1.3f, .def = 0.7f, .speed = 1.3f, .breakk = 2.5f,
       .strikeDelay = 0.6f, .sound = Enemy(0),
       .decide = &Self::HitotumeKozouSkilldeceide, .attack = &Self::HitotumeKozouATK},
      {.name = "Fox",
       .hp = 1.f, .atk = 0.8f, .def = 0.8f, .speed = 1.4f, .breakk = 2.f,
       .strikeDelay = 0.3f, .sound = Enemy(0),
       .decide = &Self::FoxSkilldeceide, .attack = &Self::FoxATK},
      // Youko's soul wisps gather for 0.8 s after the effect starts.
      {.name = "Youko",
       .hp = 2.5f, .atk = 1.2f, .def = 1.2f, .speed = 1.2f, .breakk = 2.5f,
       .strikeDelay = 2.f, .sound = Chara(18), .effect = "EffTamashiOkuri", .effectOffset = kBeside, .effectLead = 0.7f,
       .decide = &Self::YoukoSkilldeceide, .attack = &Self::YoukoATK,
       .effects = {{"EffTamashiOkuri", kSoul, 1.3f, 1.3f}}},
      {.name = "Oni", .displayName = "鬼",
       .hp = 10.f, .atk = 1.8f, .def = 1.f, .speed = 1.f, .breakk = 5.f,
       .strikeDelay = 0.3f, .sound = Enemy(0),
       .decide = &Self::OniSkilldeceide, .attack = &Self::OniATK,
       .height = 3.3f, .effects = {{"EffOnigouka", kFire, 2.f, 1.8f}}, .chargeGlow = kFire},
      {.name = "Yukinko", .displayName = "雪ん子",
       .hp = 8.5f, .atk = 1.2f, .def = 0.8f, .speed = 1.f, .breakk = 3.5f,
       .strikeDelay = 0.9f, .sound = Chara(22), .afterHit = 0.6f, .effect = "EffIce", .effectLead = 0.7f,
       .decide = &Self::YukinkoSkilldeceide, .attack = &Self::YukinkoATK,
       .height = 2.6f, .effects = {{"EffIce", kIce, 1.3f, 0.6f}}},
      {.name = "Yukionna", .displayName = "雪女",
       .hp = 10.5f, .atk = 1.2f, .def = 2.f, .speed = 1.f, .breakk = 5.f,
       .strikeDelay = 0.9f, .sound = Chara(22), .afterHit = 0.6f, .effect = "EffIce3", .effectLead = 0.7f,
       .decide = &Self::YukionnaSkilldeceide, .attack = &Self::YukionnaATK,
       .height = 3.2f, .effects = {{"EffIce3", kIce, 1.7f, 0.8f}, {"EffKooriGeshiki", kIce, 3.4f, 1.6f, true}},
       .chargeGlow = kIce},
      // Raizyuu's normal attack is two blows, each `strikeDelay` after the last.
      {.name = "Raizyuu", .displayName = "雷獣",
       .hp = 9.5f, .atk = 1.5f, .def = 1.2f, .speed = 1.6f, .breakk = 4.f,
       .strikeDelay = 0.5f, .sound = Enemy(0),
       .decide = &Self::RaizyuuSkilldeceide, .attack = &Self::RaizyuuATK,
       .height = 3.1f, .effects = {{"EffRaisengeki", kThunder, 2.f, 1.6f}}, .chargeGlow = kThunder},
      // Baku's haze starts 0.2 s before its hit.
      {.name = "Baku", .displayName = "バク",
       .hp = 11.f, .atk = 1.5f, .def = 1.4f, .speed = 1.2f, .breakk = 4.5f,
       .strikeDelay = 0.9f, .sound = Chara(1), .afterHit = 0.6f, .effect = "EffMoyaPaple", .effectOffset = kBeside,
       .effectLead = 0.7f,
       .decide = &Self::BakuSkilldeceide, .attack = &Self::BakuATK,
       .height = 3.3f, .effects = {{"EffMoyaPaple", kHaze, 1.7f, 0.7f}}},
      {.name = "UsiwakaTengu", .displayName = "天狗",
       .hp = 12.f, .atk = 1.6f, .def = 1.5f, .speed = 1.2f, .breakk = 5.f,
       .strikeDelay = 0.3f, .sound = Chara(0), .afterHit = 0.6f,
       .decide = &Self::UshiSkilldeceide, .attack = &Self::UshiATK,
       .height = 3.4f, .effects = {{"EffTameATK", kWind, 3.4f, 0.8f, true}}, .chargeGlow = kWind},
  };
  // clang-format on
}

}  // namespace

// Hands out the one shared table by const reference. Callers may keep pointers to its rows,
// because the vector is never changed after it is built and lives until the program ends.
const std::vector<EnemyKindData>& BEnemyContoroller::Kinds() {
  // Built on the first call and not at program start, so no other static object can reach the
  // table before it exists. The language lets just one thread run this initialisation while others
  // wait for it.
  static const std::vector<EnemyKindData> kinds = BuildKinds();
  return kinds;
}

// Walks the rows in order and compares whole names, with case: "Dog" finds its row, "dog" does
// not. If two rows shared a name, the earlier one would win. The result points into the table and
// must not be deleted.
const EnemyKindData* BEnemyContoroller::FindKind(const std::string& objectName) {
  for (const EnemyKindData& k : Kinds())
    if (objectName == k.name) return &k;
  // Null is an ordinary answer here, for callers that can go on without a row. KindNamed is the
  // variant for callers that cannot.
  return nullptr;
}

// Same search as FindKind, but an unknown name becomes an exception, so the returned reference is
// bound to a real row.
const EnemyKindData& BEnemyContoroller::KindNamed(const std::string& name) {
  if (const EnemyKindData* k = FindKind(name)) return *k;
  // The message quotes the name that was asked for, so a misspelling such as "Dogg" can be read
  // straight from the error.
  throw std::invalid_argument("no youkai kind is named \"" + name + "\"");
}

// Turns the stored index into its row. The attack routines call this first and end before any
// motion starts if it gives null.
const EnemyKindData* BEnemyContoroller::Kind() const {
  // The table has 21 rows, so 0 to 20 give a row, while -1 or 21 gives null and no element is
  // touched. The cast comes after the sign test, so the comparison with size() is between unsigned
  // numbers.
  return kind_ >= 0 && size_t(kind_) < Kinds().size() ? &Kinds()[size_t(kind_)] : nullptr;
}

}  // namespace kagura
