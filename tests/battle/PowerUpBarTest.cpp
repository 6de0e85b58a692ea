/*
 * Drives the power-up bar in a running battle and in the hub, and reads back what a tap, a swipe,
 * a key or one fixed step changes. In battle a catch raises the store that belongs to the bar's
 * colour, and spending that store on a hero turns it into a buff, healing or skill points. The
 * tests set the bar's colour and value by hand and script the random draws, so the outcome does
 * not hang on when the bar happens to be where. The bot's tests go through the same stores with
 * Autoplay doing the tapping and swiping. In the hub there are no stores: a catch pays money into
 * the save.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "battle/BPowerUpSlider.h"
#include "battle/BattleDay.h"
#include "core/SkillItemData.h"
#include "hub/MapController.h"
#include "platform/Presentation.h"

namespace kagura {
namespace {

using Colour = SliderColorHandle;

class PowerUpBar : public BattleDay {
 protected:
  // The order matters: the save is edited while the battle is entered, the fade then has a second
  // to clear, and the turns are halted last, once the wave is registered.
  void SetUp() override {
    EnterBattle([this](SaveData& r) {
      // Most tests leave the hook empty, and calling an empty std::function throws, so it is
      // tested first.
      if (edit) edit(r);
    });
    // Until the screen has brightened the fade covers the bar.
    PlaySeconds(1.f);
    // The first wave stands and holds still, so no blow changes what a test reads.
    ASSERT_GE(StepUntilRegistered(), 0);
    bc().MainBattleSituation = BattleSituation::None;
  }
  BPowerUpSlider& bar() { return *bc().BPowerUpSliderScript.lock(); }
  int Plays(const Ref<ParticleSystem>& p) { return p.lock()->plays; }
  // A tap on the stop button with the bar of a colour at a point.
  void TapAt(Colour c, float value) {
    // A miss or a catch draws a new colour, so the colour has to be set again before every tap.
    bar().SliderColorType = c;
    bar().SetValue(value);
    bar().SliderStopButtonFunk();
  }
  Text& StoreLabel(int store) { return *bc().PowerUpTx[size_t(store)].lock(); }
  // Presses a store's icon and lets go `up` screen pixels higher (negative: lower), as a finger does.
  void Swipe(int store, float up) {
    // The press and the release are queued as screen points, while the icon lies on the canvas, so
    // its centre is converted first. Screen y grows downwards, which is why a swipe up subtracts
    // from it.
    GameObject* icon = bar().StoreIcon(store);
    ASSERT_NE(icon, nullptr);
    const glm::vec2 at = world->input.CanvasToScreen(icon->GetComponent<RectTransform>()->CanvasRect().center());
    world->input.PointerDown(at.x, at.y);
    world->input.PointerMove(at.x, at.y - up);
    world->input.PointerUp(at.x, at.y - up);
    // The bar sees the gesture when a frame runs; without this step a test would read the state
    // from before the swipe.
    world->StepFrames(1);
  }
  void Key(const std::string& name) {
    world->input.KeyDown(name);
    world->StepFrames(1);
  }
  // The numbers shown over the stage, after they were all hidden by ClearNumbers.
  std::vector<std::string> ShownNumbers() {
    // The texts come in the order of the number pool, not sorted by hero. A number left from an
    // earlier hit would be listed too, so ClearNumbers has to come before the action under test.
    std::vector<std::string> out;
    for (auto& r : bc().DamageTxArray)
      if (auto o = r.lock(); o && o->activeSelf()) out.push_back(o->GetComponent<Text>()->text);
    return out;
  }
  void ClearNumbers() {
    for (auto& r : bc().DamageTxArray) r.lock()->SetActive(false);
  }
  // Emptying the list alone would leave the old bonus in Status. The two recalculations bring the
  // stats back in line with a list that has no buffs.
  static void ClearBuffs(BaseCharacter& hero) {
    hero.BuffDataList.clear();
    hero.BuffStatusChangeCal();
    hero.BuffAddStatusCal();
  }
  // The pointer leads into the hero's own list, so it holds just until that list is changed; null
  // means the hero has no such buff.
  static const BuffData* BuffNamed(const BaseCharacter& hero, const std::string& name) {
    for (const BuffData& b : hero.BuffDataList)
      if (b.BuffName == name) return &b;
    return nullptr;
  }
  BaseCharacter& Hero(int character) { return character == 0 ? static_cast<BaseCharacter&>(sa()) : mi(); }

  // Has to be set before SetUp runs, so a derived fixture fills it in its constructor; in a test
  // body it would come too late.
  std::function<void(SaveData&)> edit;
};

TEST_F(PowerUpBar, TheBarFindsItsPartsAndRegistersWithTheBattle) {
  BPowerUpSlider& b = bar();
  EXPECT_TRUE(b.InBattle());
  EXPECT_TRUE(b.FillImage.lock());
  EXPECT_TRUE(b.HandleImage.lock());
  EXPECT_TRUE(b.EffSliderStop.lock());
  EXPECT_TRUE(b.EffSliderStopButton.lock());
  EXPECT_EQ(b.StopButtonSpriteList.size(), 4u) << "the colour draw runs over 0..200";
  for (int i = 0; i < BPowerUpSlider::kStores; ++i) EXPECT_TRUE(b.Reachable(b.StoreIcon(i))) << i;
  EXPECT_TRUE(b.Reachable(b.StopButton.lock().get()));
}

// The four values sit on the edges of the rule: 0.49 is ignored, 0.5 and 0.67 are still misses,
// and 0.671 is the first catch. A miss restarts the bar just as a catch does but leaves the store
// at 0.
TEST_F(PowerUpBar, BelowHalfATapIsIgnoredUpTo067ItMissesAboveItCatches) {
  struct Case {
    float at;
    bool ignored, caught;
  } cases[] = {{0.49f, true, false}, {0.5f, false, false}, {0.67f, false, false}, {0.671f, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    bc().PowerUpVal = {};
    const int catches = Plays(bar().EffSliderStop);
    // The scripted draw serves as a probe: a restart uses it up for the new colour, while an
    // ignored tap leaves it waiting.
    world->random.ScriptInts({0});
    TapAt(Colour::Red, c.at);
    EXPECT_EQ(bc().PowerUpVal[0], c.caught ? 2 : 0);
    EXPECT_EQ(Plays(bar().EffSliderStop), catches + (c.caught ? 1 : 0));
    EXPECT_FLOAT_EQ(bar().value(), c.ignored ? c.at : 0.f) << "a miss or a catch starts the bar again";
    EXPECT_EQ(world->random.HasScripted(), c.ignored) << "only a restart draws a new colour";
    // After an ignored tap the draw is still queued and would be taken by the next case.
    world->random.ClearScript();
  }
}

// Feeding each possible draw once gives the exact share of each colour: 50 + 50 + 50 + 51 = 201.
// The edge table then pins where red ends (49), blue begins (50), green ends (149) and yellow
// begins (150).
TEST_F(PowerUpBar, TheColourDrawCoversAll201ValuesWithYellowOwningTheLast51) {
  std::array<int, 4> counts{};
  for (int r = 0; r <= 200; ++r) {
    world->random.ScriptInts({r});
    bar().SliderChangeColorFunk();
    ++counts[size_t(bar().SliderColorType)];
  }
  EXPECT_EQ(counts, (std::array<int, 4>{50, 50, 50, 51}));
  struct Edge {
    int draw;
    Colour colour;
    float speed;
    Color handle;
  } edges[] = {{49, Colour::Red, 0.8f, Color::Rgb255(194, 69, 43)},
               {50, Colour::Blue, 0.4f, Color::Rgb255(43, 79, 156)},
               {149, Colour::Green, 0.5f, Color::Rgb255(97, 176, 118)},
               {150, Colour::Yellow, 0.65f, Color::Rgb255(238, 195, 69)},
               {200, Colour::Yellow, 0.65f, Color::Rgb255(238, 195, 69)}};
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.draw);
    // Starts away from zero, so that the last check shows the draw itself sends the bar back.
    bar().SetValue(0.4f);
    world->random.ScriptInts({e.draw});
    bar().SliderChangeColorFunk();
    EXPECT_EQ(bar().SliderColorType, e.colour);
    EXPECT_FLOAT_EQ(bar().SliderSpeedValue, e.speed);
    EXPECT_EQ(bar().HandleImage.lock()->color, e.handle);
    EXPECT_FLOAT_EQ(bar().value(), 0.f);
  }
}

// Each list holds the store's value after each catch in turn. Blue with increment 3 gains 12 a
// catch: 12, 24, 36, then 48 is cut to its cap of 40, and the fifth catch changes nothing.
TEST_F(PowerUpBar, EachStoreFillsToItsCapAndAFullStoreKeepsItsLabel) {
  struct Case {
    Colour colour;
    int inc, max;
    std::vector<int> afterEachCatch;
  } cases[] = {
      {Colour::Red, 1, 1, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20}},
      {Colour::Blue, 3, 1, {12, 24, 36, 40, 40}},  // the last gain is cut to the cap
      {Colour::Green, 10, 1, {50, 50}},
      {Colour::Yellow, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 20}},
  };
  for (const Case& c : cases) {
    const int store = int(c.colour);
    SCOPED_TRACE(store);
    // The levels are written into the save while the battle runs, and the next catch already
    // counts with them.
    record().RBarEffI[size_t(store)] = c.inc;
    record().RBarEffM[size_t(store)] = c.max;
    bc().PowerUpVal = {};
    StoreLabel(store).text = "0";
    for (int expected : c.afterEachCatch) {
      const int before = bc().PowerUpVal[size_t(store)];
      const int sounds = Effects("battle_se_9");
      // Back to the resting size before each tap, so a size of 200 afterwards can only come from
      // this catch. Red's eleventh catch stays at 20, and the label stays at 35.
      StoreLabel(store).fontSize = 35;
      TapAt(c.colour, 0.8f);
      EXPECT_EQ(bc().PowerUpVal[size_t(store)], expected);
      EXPECT_EQ(Effects("battle_se_9"), sounds + 1) << "a catch sounds even for a full store";
      EXPECT_EQ(StoreLabel(store).text, std::to_string(expected));
      EXPECT_EQ(StoreLabel(store).fontSize, expected != before ? 200 : 35) << "the label jumps only on a gain";
    }
    for (int other = 0; other < 4; ++other)
      if (other != store) EXPECT_EQ(bc().PowerUpVal[size_t(other)], 0) << other;
  }
}

// The samurai lacks 1 HP and is healed by 3: his HP stops at the maximum, yet the number over him
// reads 3, the full amount of the benefit. The shrine maiden's heal is 0, so her HP stays 10 short
// and no number appears for her.
TEST_F(PowerUpBar, ACatchHealsAndChargesEachStandingHeroByItsBenefits) {
  record().RiUp[5] = 3;  // samurai heal
  record().RiUp[6] = 0;  // no shrine-maiden heal: no number either
  record().RiUp[7] = 2;  // gauges
  record().RiUp[8] = 1;
  sa().NowHp = sa().Status[0] - 1;
  mi().NowHp = mi().Status[0] - 10;
  const float saGauge = sa().NowSpecialVal, miGauge = mi().NowSpecialVal;
  bc().PowerUpVal[0] = 20;  // full: the bonuses come all the same
  ClearNumbers();
  TapAt(Colour::Red, 0.9f);
  EXPECT_EQ(bc().PowerUpVal[0], 20);
  EXPECT_EQ(sa().NowHp, sa().Status[0]) << "never above the maximum";
  EXPECT_EQ(mi().NowHp, mi().Status[0] - 10);
  EXPECT_EQ(ShownNumbers(), std::vector<std::string>{"3"});
  EXPECT_EQ(sa().HpText.lock()->text, std::to_string(sa().Status[0]));
  EXPECT_FLOAT_EQ(sa().NowSpecialVal, saGauge + 2.f);
  EXPECT_FLOAT_EQ(mi().NowSpecialVal, miGauge + 1.f);
  // The gauge's slider runs from 0 to 1 for 0 to 200 points, so a gauge of 50 shows as 0.25.
  EXPECT_FLOAT_EQ(sa().SpecialSlider.lock()->value(), sa().NowSpecialVal / 200.f);

  // A fallen hero gets nothing.
  record().RiUp[6] = 4;
  // At 0 HP she is passed over for both bonuses: her gauge keeps the single point from the first
  // catch. The samurai is at full HP by now and his 3 is shown all the same.
  mi().NowHp = 0;
  ClearNumbers();
  TapAt(Colour::Red, 0.9f);
  EXPECT_EQ(mi().NowHp, 0);
  EXPECT_FLOAT_EQ(mi().NowSpecialVal, miGauge + 1.f);
  EXPECT_EQ(ShownNumbers(), std::vector<std::string>{"3"}) << "the samurai's heal alone";
}

// The same fixed step is run without and with the benefit. At level 0 the bar just restarts and
// the store stays 0; at level 1 blue gains its 4, and the button's particles play once while those
// of the catch area do not.
TEST_F(PowerUpBar, WithBenefit10TheTopOfTheBarCountsAsACatchWithoutTheCatchAreaParticles) {
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    record().RiUp[10] = level;
    bc().PowerUpVal = {};
    gc().PowerUpSliderMove = true;
    bar().SliderColorType = Colour::Blue;
    bar().SetValue(0.995f);
    const int area = Plays(bar().EffSliderStop), button = Plays(bar().EffSliderStopButton);
    bar().FixedUpdate();
    EXPECT_EQ(bc().PowerUpVal[1], level * 4);
    EXPECT_EQ(Plays(bar().EffSliderStop), area);
    EXPECT_EQ(Plays(bar().EffSliderStopButton), button + level);
    // The step restarts the bar first and moves it second, so it ends one increment above zero.
    // The speed is read afterwards because the restart may have drawn another colour; at red's 0.8
    // and a step of 0.02 s that would be 0.016.
    EXPECT_FLOAT_EQ(bar().value(), bar().SliderSpeedValue * world->time.fixedDeltaTime) << "restarted, then filled";
  }
  // While the battle holds the bar, nothing moves.
  gc().PowerUpSliderMove = false;
  bar().SetValue(0.995f);
  bar().FixedUpdate();
  EXPECT_FLOAT_EQ(bar().value(), 0.995f);
}

// Both directions are tried on the limit and one pixel past it: 30 and -30 leave the store at 10,
// 31 spends it on the samurai and -31 on the shrine maiden.
TEST_F(PowerUpBar, OnlyASwipeOfMoreThan30PixelsSpendsAStoreUpOntoTheSamuraiDownOntoTheShrineMaiden) {
  // The screen is half the canvas's size, so 30 pixels are 60 canvas units: the rule is in pixels.
  struct Case {
    float up;
    int hero;  // -1: nothing happens
  } cases[] = {{0.f, -1}, {30.f, -1}, {-30.f, -1}, {31.f, 0}, {-31.f, 1}, {200.f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.up);
    // A hero who still carried the buff from the case before would refuse the store, so both are
    // cleared, and the attack values are read after that.
    ClearBuffs(sa());
    ClearBuffs(mi());
    const int saAtk = sa().Status[1], miAtk = mi().Status[1];
    bc().PowerUpVal[0] = 10;
    StoreLabel(0).text = "10";
    Swipe(0, c.up);
    EXPECT_EQ(bc().PowerUpVal[0], c.hero < 0 ? 10 : 0);
    EXPECT_EQ(StoreLabel(0).text, c.hero < 0 ? "10" : "0");
    for (int h : {0, 1}) {
      const BuffData* buff = BuffNamed(Hero(h), "SliderATK");
      // Checks both heroes each time: the one swiped at must have the buff, and the other must
      // not.
      ASSERT_EQ(buff != nullptr, h == c.hero) << h;
      if (buff) {
        EXPECT_EQ(buff->WhichStatus, 1);
        // The store's 10 arrives as a flat amount and not as a percentage, so attack rises by
        // exactly 10.
        EXPECT_EQ(buff->ChangeRatio, 0);
        EXPECT_EQ(buff->ChangeValue, 10);
        EXPECT_EQ(buff->RemainTurn, 1);
      }
      EXPECT_EQ(Hero(h).Status[1], (h == 0 ? saAtk : miAtk) + (h == c.hero ? 10 : 0));
    }
  }
}

// Each row spends one store directly through PowerUpStoreUse, without a gesture. Healing is listed
// twice, once with more than the hero lacks (50 for 30) and once with less (20 for 30).
TEST_F(PowerUpBar, EachStoreDoesItsOwnWorkOnTheHeroItIsSpentOn) {
  struct Case {
    int store, hero, value, hpBelowMax;
    const char* sound;
  } cases[] = {{0, 0, 12, 0, "battle_se_10"},
               {1, 1, 16, 0, "battle_se_10"},
               {2, 0, 50, 30, "battle_se_11"},
               {2, 1, 20, 30, "battle_se_11"},
               {3, 1, 7, 0, "battle_se_10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.store << " onto " << c.hero);
    BaseCharacter& hero = Hero(c.hero);
    ClearBuffs(hero);
    hero.NowHp = hero.Status[0] - c.hpBelowMax;
    // The effects are switched off beforehand, so one found active later was started by this use.
    for (auto& e : (c.hero == 0 ? sa().EffStatuUp : mi().EffStatuUp))
      if (auto o = e.lock()) o->SetActive(false);
    const int waza = bc().WazaVal, def = hero.Status[2];
    const int sounds = Effects(c.sound);
    ClearNumbers();
    bc().PowerUpVal[size_t(c.store)] = c.value;
    ASSERT_TRUE(bar().PowerUpStoreUse(c.store, c.hero));
    EXPECT_EQ(bc().PowerUpVal[size_t(c.store)], 0);
    EXPECT_EQ(StoreLabel(c.store).text, "0");
    EXPECT_EQ(Effects(c.sound), sounds + 1);
    auto statusUp = [&](int stat) { return (c.hero == 0 ? sa().EffStatuUp : mi().EffStatuUp)[size_t(stat)].lock(); };
    switch (c.store) {
      case 0:
        EXPECT_TRUE(BuffNamed(hero, "SliderATK"));
        EXPECT_TRUE(statusUp(1)->activeSelf());
        break;
      case 1:
        ASSERT_TRUE(BuffNamed(hero, "SliderDEF"));
        EXPECT_EQ(BuffNamed(hero, "SliderDEF")->WhichStatus, 2);
        EXPECT_EQ(hero.Status[2], def + c.value);
        EXPECT_TRUE(statusUp(2)->activeSelf());
        break;
      case 2: {
        // The HP gained is limited by what is missing, but the number shown is the whole store:
        // with 50 points and 30 HP missing the hero gains 30 and the text reads 50.
        const int healed = std::min(c.value, c.hpBelowMax);
        EXPECT_EQ(hero.NowHp, hero.Status[0] - c.hpBelowMax + healed);
        EXPECT_EQ(ShownNumbers(), std::vector<std::string>{std::to_string(c.value)});
        EXPECT_EQ(hero.HpText.lock()->text, std::to_string(hero.NowHp));
        EXPECT_FLOAT_EQ(hero.HpSlider.lock()->value(), float(hero.NowHp) / float(hero.Status[0]));
        break;
      }
      default:
        // Skill points belong to the battle and not to a hero, so the hero in this row makes no
        // difference to the sum.
        EXPECT_EQ(bc().WazaVal, waza + c.value);
        EXPECT_EQ(bc().WazaTx.lock()->text, BattleController::WazaDisplay(bc().WazaVal));
    }
  }
}

// A refused store keeps its value, so nothing is lost by a swipe onto a fallen hero. The skill
// points are the exception, because they go into the shared pool and are accepted even with the
// shrine maiden at 0 HP.
TEST_F(PowerUpBar, EmptyStoresAndFallenHeroesTakeNothingButSkillPointsGoEitherWay) {
  EXPECT_FALSE(bar().PowerUpStoreUse(0, 0)) << "an empty store";
  mi().NowHp = 0;
  for (int store : {0, 1, 2}) {
    SCOPED_TRACE(store);
    bc().PowerUpVal[size_t(store)] = 9;
    EXPECT_FALSE(bar().PowerUpStoreUse(store, 1));
    EXPECT_EQ(bc().PowerUpVal[size_t(store)], 9);
    EXPECT_EQ(mi().NowHp, 0);
  }
  EXPECT_FALSE(BuffNamed(mi(), "SliderATK"));
  const int waza = bc().WazaVal;
  bc().PowerUpVal[3] = 4;
  EXPECT_TRUE(bar().PowerUpStoreUse(3, 1));
  EXPECT_EQ(bc().WazaVal, waza + 4);
  EXPECT_FALSE(bar().PowerUpStoreUse(5, 0)) << "no such store";
  EXPECT_FALSE(bar().PowerUpStoreUse(3, 2)) << "no such hero";
}

// The second use offers 30 against a carried 10: the buff is neither replaced nor added to, the 30
// stay in the store, and a sound of its own marks the refusal. The same 30 then go to the other
// hero.
TEST_F(PowerUpBar, ABuffTheHeroAlreadyCarriesIsRefusedAndTheStoreKept) {
  for (int store : {0, 1}) {
    SCOPED_TRACE(store);
    const char* name = store == 0 ? "SliderATK" : "SliderDEF";
    ClearBuffs(sa());
    ClearBuffs(mi());
    bc().PowerUpVal[size_t(store)] = 10;
    ASSERT_TRUE(bar().PowerUpStoreUse(store, 0));
    // Read after the first use, so it already includes the 10. Store 0 raises stat 1 and store 1
    // raises stat 2, hence the offset of one.
    const int stat = sa().Status[size_t(store + 1)];
    const int refusals = Effects("hub_se_1");
    bc().PowerUpVal[size_t(store)] = 30;
    EXPECT_FALSE(bar().PowerUpStoreUse(store, 0));
    EXPECT_EQ(bc().PowerUpVal[size_t(store)], 30);
    EXPECT_EQ(BuffNamed(sa(), name)->ChangeValue, 10);
    EXPECT_EQ(sa().Status[size_t(store + 1)], stat);
    EXPECT_EQ(Effects("hub_se_1"), refusals + 1);
    EXPECT_TRUE(bar().PowerUpStoreUse(store, 1)) << "the other hero can still take it";
    EXPECT_EQ(BuffNamed(mi(), name)->ChangeValue, 30);
  }
}

TEST_F(PowerUpBar, QCatchesAndTheArrowKeysChooseAndSpendAStore) {
  gc().PowerUpSliderMove = true;
  bar().SliderColorType = Colour::Red;
  bar().SetValue(0.3f);
  Key("Q");
  EXPECT_EQ(bc().PowerUpVal[0], 0) << "too early: ignored";
  bar().SliderColorType = Colour::Red;
  bar().SetValue(0.8f);
  Key("Q");
  EXPECT_EQ(bc().PowerUpVal[0], 2);

  Key("Right");
  Key("Right");
  EXPECT_EQ(bar().SelectedStore, 2);
  auto* frame = bc().PowerUpBox.lock()->Find("PowerUpSelect")->GetComponent<RectTransform>();
  EXPECT_EQ(frame->anchoredPosition, bar().StoreIcon(2)->GetComponent<RectTransform>()->anchoredPosition);
  // From 2 the three steps go 1, 0, 3; the three steps right below go 0, 1, 2 and so cross the end
  // the other way.
  Key("Left");
  Key("Left");
  Key("Left");
  EXPECT_EQ(bar().SelectedStore, 3) << "wrapping";
  Key("Right");
  Key("Right");
  Key("Right");
  EXPECT_EQ(bar().SelectedStore, 2);
  bc().PowerUpVal[2] = 15;
  sa().NowHp = sa().Status[0] - 40;
  mi().NowHp = mi().Status[0] - 40;
  // The arrows match the swipe: down spends on the shrine maiden, up on the samurai. She was 40
  // short and gets 15, which leaves 25.
  Key("Down");
  EXPECT_EQ(mi().NowHp, mi().Status[0] - 25);
  EXPECT_EQ(sa().NowHp, sa().Status[0] - 40);
  bc().PowerUpVal[2] = 15;
  Key("Up");
  EXPECT_EQ(sa().NowHp, sa().Status[0] - 25);

  // With the settings open the keys do nothing.
  gc().ConfigPanelAppearOrVanish(true);
  // The bar is set up for a sure catch, so a key that still worked would raise the store from 2 to
  // 4.
  bar().SliderColorType = Colour::Red;
  bar().SetValue(0.8f);
  Key("Q");
  EXPECT_EQ(bc().PowerUpVal[0], 2);
  gc().ConfigPanelAppearOrVanish(false);
}

class PowerUpBarBot : public PowerUpBar {
 protected:
  // GoogleTest builds the fixture before it calls SetUp, so the hook set here is in place when the
  // battle is entered.
  PowerUpBarBot() {
    // The switches the bot would tap first are set already, so its look goes to the bar.
    edit = [](SaveData& r) {
      r.BAuto = r.DAuto = true;
      r.TimeSpeed = 2;
    };
  }
  // One look of a fresh bot, then the frame that delivers what it did.
  void Look() {
    // The bot lives for one look, so nothing it remembers from an earlier look can decide what it
    // does now.
    Autoplay bot(*world);
    bot.AfterFrame();
    world->StepFrames(1);
  }
};

TEST_F(PowerUpBarBot, TheBotCatchesInTheZoneOnly) {
  gc().PowerUpSliderMove = true;
  struct Case {
    float at;
    bool caught;
  } cases[] = {{0.6f, false}, {0.75f, true}, {0.989f, false}};  // the last would land after the restart
  // At 0.6 a tap would count as a miss, so the bot has to hold back. At 0.989 red's 0.8 a second
  // adds about 0.027 in a thirtieth of a second, enough to pass the top before the tap arrives.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    bc().PowerUpVal = {};
    bar().SliderColorType = Colour::Red;
    // Setting the colour field does not change the speed, which would still be that of the last
    // colour drawn.
    bar().SliderSpeedValue = bar().RedSpeed;
    bar().SetValue(c.at);
    Look();
    EXPECT_EQ(bc().PowerUpVal[0], c.caught ? 2 : 0);
  }
}

// The bot waits for the cap: 19 of 20 stays untouched and 20 is spent at once. With the samurai
// already buffed it picks the hero who can still take the store, so the swipe is not refused.
TEST_F(PowerUpBarBot, TheBotSwipesAFullStoreOntoAHeroItHelps) {
  bc().PowerUpVal[0] = 19;
  Look();
  EXPECT_EQ(bc().PowerUpVal[0], 19) << "not full yet";
  bc().PowerUpVal[0] = 20;
  Look();
  EXPECT_EQ(bc().PowerUpVal[0], 0);
  ASSERT_TRUE(BuffNamed(sa(), "SliderATK"));
  EXPECT_EQ(BuffNamed(sa(), "SliderATK")->ChangeValue, 20);
  // The samurai carries it already: the shrine maiden gets the next.
  bc().PowerUpVal[0] = 20;
  Look();
  EXPECT_EQ(bc().PowerUpVal[0], 0);
  EXPECT_TRUE(BuffNamed(mi(), "SliderATK"));
  // The healing goes to whoever is lower.
  sa().NowHp = sa().Status[0] - 5;
  mi().NowHp = 1;
  bc().PowerUpVal[2] = 50;
  Look();
  // From 1 HP a store of 50 leads to 51, or to her maximum if that is lower; the samurai, who
  // lacks just 5, gets none of it.
  EXPECT_EQ(mi().NowHp, std::min(51, mi().Status[0]));
  EXPECT_EQ(sa().NowHp, sa().Status[0] - 5);
}

// --- the hub's bar

class HubPowerUpBar : public GameFixture {
 protected:
  // Boots the hub again on each call with its own edit of the save, so a test can open it several
  // times with fresh money. The wait lets the hub get going before the bar is used.
  void Open(const std::function<void(SaveData&)>& edit) {
    BootAfterOpening(edit);
    PlaySeconds(0.6f);
  }
  BPowerUpSlider& bar() {
    return *world->Find("Canvas/ResolutionChangePanelObj/PowerUpSlider")->GetComponent<BPowerUpSlider>();
  }
  // Counts the coin sounds played so far, so a test compares the count before and after. The cast
  // relies on the test world running with the headless audio service, which keeps a list of what
  // was played.
  int Coins() {
    auto& played = static_cast<HeadlessAudio&>(*world->services.audio).effects;
    return int(std::count_if(played.begin(), played.end(), [](auto& e) { return e.clip == "hub_se_3"; }));
  }
};

// A catch pays twice the level: from 100 it leads to 102 at level 1 and to 106 at level 3. The
// second catch, made with the key, brings that to 104 and 112.
TEST_F(HubPowerUpBar, AlwaysYellowPaysMoneyPerCatchAndNeverCatchesByItself) {
  for (int level : {1, 3}) {
    SCOPED_TRACE(level);
    Open([&](SaveData& r) {
      r.RBarEffI[4] = level;
      // In battle this benefit turns the top of the bar into a catch; it is set here to show that
      // the hub's bar pays no heed to it.
      r.RiUp[10] = 1;
      r.Money = 100;
    });
    EXPECT_FALSE(bar().InBattle());
    // In battle these draws would give red, blue and green.
    for (int draw : {0, 60, 120}) {
      world->random.ScriptInts({draw});
      bar().SliderChangeColorFunk();
      EXPECT_EQ(bar().SliderColorType, Colour::Yellow);
      // Dropped after each round, so a draw the hub's bar may have left unused does not reach the
      // next restart.
      world->random.ClearScript();
    }
    const int coins = Coins();
    bar().SetValue(0.8f);
    bar().SliderStopButtonFunk();
    EXPECT_EQ(record().Money, 100 + 2 * level);
    auto& map = *world->FindWithTag("MapController")->GetComponent<MapController>();
    // Without this check an empty list of labels would let the loop below pass without comparing
    // anything.
    ASSERT_FALSE(map.MoneyTx.empty());
    for (auto& label : map.MoneyTx) EXPECT_EQ(label.lock()->text, std::to_string(100 + 2 * level));
    EXPECT_EQ(Coins(), coins + 1);
    // The top of the bar only starts it again, benefit 10 or not.
    gc().PowerUpSliderMove = true;
    bar().SetValue(0.995f);
    bar().FixedUpdate();
    EXPECT_EQ(record().Money, 100 + 2 * level);
    EXPECT_LT(bar().value(), 0.1f);
    // Q catches here too.
    bar().SetValue(0.8f);
    world->input.KeyDown("Q");
    world->StepFrames(1);
    EXPECT_EQ(record().Money, 100 + 4 * level);
  }
}

}  // namespace
}  // namespace kagura
