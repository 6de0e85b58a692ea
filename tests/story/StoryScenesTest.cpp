#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "battle/BCameraMove.h"
#include "battle/BEnemyContoroller.h"
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/BattleController.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Presentation.h"
#include "platform/Ui.h"
#include "platform/sdl/SdlHost.h"
#include "story/BEventSystem.h"
#include "story/Dialogue.h"
#include "story/EndingCredit.h"
#include "story/SceneStage.h"
#include "support/GameFixture.h"

namespace kagura {
namespace {

// Values for KiwamiBattleNo. With 3 the judge still names the day's scene but does not report it
// as due.
constexpr int kNormal = -1, kExtreme = 3;

// A run standing on a story day, every earlier scene seen, playing its scenes by tapping.
class StoryScenesTest : public GameFixture {
 protected:
  // Day `day` with story flags 0..seenBelow-1 set and the rest clear.
  void BootOnDay(int day, int seenBelow, const std::function<void(SaveData&)>& edit = {}) {
    // BootAfterOpening sets Event[0] before it runs this lambda, so the whole array is cleared
    // first; that is how seenBelow 0 gets back to a first launch. With seenBelow 3, flags 0, 1 and
    // 2 end up set.
    BootAfterOpening([&](SaveData& r) {
      std::fill(r.Tutorial.begin(), r.Tutorial.end(), 1);
      std::fill(r.Event.begin(), r.Event.end(), 0);
      for (int i = 0; i < seenBelow; ++i) r.Event[size_t(i)] = 1;
      r.NowDay = r.MaxDay = day;
      // The caller's edit runs last so that it can override anything set above.
      if (edit) edit(r);
    });
  }
  // As a player does: from the hub, or on a first launch through its page and the settings panel.
  void EnterBattle() {
    // With flag 0 clear, the game moves on to the battle once the page and the settings are
    // closed, so the loop only clears what is in the way. It gives up after 100 rounds of 0.1
    // seconds, and the scene check at the end reports that.
    if (record().Event[0] == 0) {
      for (int k = 0; k < 100 && world->activeScene() != "Battle"; ++k) {
        if (GameObject* page = Overlay("TutorialPanel"); page->activeInHierarchy())
          world->input.Tap(page);
        else if (Overlay("ConfigPanel")->activeInHierarchy())
          gc().ConfigPanelAppearOrVanish(false);
        PlaySeconds(0.1f);
      }
    } else {
      gc().SceneChangeFunk(1);
    }
    PlaySeconds(1.2f);
    ASSERT_EQ(world->activeScene(), "Battle");
  }
  BattleController& bc() { return *world->FindWithTag("BattleController")->GetComponent<BattleController>(); }
  BEventSystem& events() { return *bc().gameObject().GetComponent<BEventSystem>(); }
  Dialogue& dlg() { return *gc().DialogueScript.lock(); }
  GameObject* Panel() { return Overlay("DialoguePanel"); }
  GameObject* Choice(int i) { return Overlay("FadePanel/Button" + std::to_string(i)); }
  GameObject* Stage() { return bc().BackGroundBox.lock().get(); }
  GameObject* RestPanel() { return bc().GoRestPanel.lock().get(); }

  // The day's waves beaten: the enemies gone, the last wave counted, the pause run out.
  void WinTheDay() {
    // The order matters: the enemies must be on the field before they can be destroyed, and the
    // frame step lets them go before the wave is counted.
    PlaySeconds(1.5f);
    for (auto& e : bc().EnemyBox.lock()->children()) world->Destroy(e.get());
    world->StepFrames(1);
    // Raising the counter to the day's total makes WaveCleared see the last wave, so the day ends
    // instead of continuing with another wave.
    bc().NowEnemyAppear = bc().DayEnemyAppearCount;
    bc().WaveCleared();
    PlaySeconds(1.6f);
  }

  // Taps through whatever the story shows until it hands back, refusing the cut `refusals` times.
  // Returns the lines shown.
  int TapThrough(int refusals = 1, float limit = 400.f) {
    int lines = 0, refused = 0;
    for (float t = 0.f; t < limit; t += 0.1f) {
      if (Overlay("ConfigPanel")->activeInHierarchy()) {
        gc().ConfigPanelAppearOrVanish(false);
      } else if (Panel()->activeInHierarchy() && dlg().DialgueTouchEnable) {
        world->input.Tap(Panel());
        ++lines;
      } else if (Choice(0)->activeInHierarchy()) {
        world->input.Tap(Choice(refused < refusals ? 1 : 0));
        ++refused;
      } else if (!bc().EventNow && HandedBack()) {
        return lines;
      }
      PlaySeconds(0.1f);
      if (watch) watch();
    }
    ADD_FAILURE() << "the scene never handed back: script " << dlg().TxTypeNo << " cue " << dlg().NowTxNo << " touch "
                  << dlg().DialgueTouchEnable << " panel " << Panel()->activeInHierarchy() << " fade " << gc().FadeValue
                  << " event " << bc().EventNow << " lines " << lines << " hit " << [&] {
                       auto* h = world->input.HitTest(Panel()->GetComponent<RectTransform>()->CanvasRect().center());
                       return h ? h->name : std::string("none");
                     }();
    return lines;
  }
  bool HandedBack() {
    if (RestPanel()->activeSelf()) return true;
    if (auto ending = gc().EndingCreditScript.lock()) {
      auto panel = ending->EndingCreditPanel.lock();
      if (panel && panel->activeSelf()) return true;
    }
    // The day's battle: its enemies are on the field again and the screen is clear.
    return bc().EnemyBox.lock()->childCount() > 0 && !Panel()->activeSelf() && gc().FadeValue == 0.f &&
           bc().BattleUIBox.lock()->activeSelf();
  }
  int StageChildren() { return Stage()->childCount(); }
  // Called after every step of TapThrough.
  std::function<void()> watch;

  // Watches the framing while a scene is tapped through: once the screen is lit, the line
  // can be read and the camera has settled on a new line, every actor it names is drawn
  // and stands whole inside the safe area, above the dialogue panel, of both windows.
  struct FramingWatch {
    const SceneFrame* row = nullptr;
    int cue = -1;
    bool pending = false;
    std::set<int> checkedScripts;
    int checkedRows = 0;
  };
  void WatchFraming(FramingWatch& fw) {
    watch = [this, &fw] {
      const SceneFraming* table = dlg().SceneFramings[size_t(dlg().TxTypeNo)];
      ASSERT_NE(table, nullptr) << "script " << dlg().TxTypeNo;
      const SceneFrame* row = dlg().NowTxNo > 0 ? SceneStage::FrameFor(*table, dlg().NowTxNo) : nullptr;
      // Each line is checked, not only a row's first: a figure falling within a row is framed again.
      if (row != fw.row || dlg().NowTxNo != fw.cue) fw.pending = row != nullptr;
      fw.row = row;
      fw.cue = dlg().NowTxNo;
      auto cam = bc().BCameraMoveScript.lock();
      const bool lit = !gc().FadePanelImage.lock()->gameObject().activeInHierarchy() || gc().FadeValue == 0.f;
      // The line can be read: the cue's locked steps are done.
      if (!fw.pending || !lit || !Panel()->activeSelf() || !dlg().DialgueTouchEnable || cam->CameraMoveEnable) return;
      fw.pending = false;
      fw.checkedScripts.insert(dlg().TxTypeNo);
      ++fw.checkedRows;
      SCOPED_TRACE("script " + std::to_string(dlg().TxTypeNo) + " cue " + std::to_string(dlg().NowTxNo));
      ExpectFramed(*row);
    };
  }
  // Every actor of the row whole inside the safe area, and none mostly hidden behind another
  // (coarsely: by the boxes their figures take on screen).
  void ExpectFramed(const SceneFrame& row) {
    SceneStage s(dlg());
    const Camera& camera = *cam().MainCamera.lock()->GetComponent<Camera>();
    for (auto [w, h] : {std::pair{540, 960}, std::pair{900, 700}}) {
      std::vector<glm::vec4> boxes(row.actors.size(), glm::vec4(1e9f, 1e9f, -1e9f, -1e9f));
      for (size_t i = 0; i < row.actors.size(); ++i) {
        const auto extents = s.FramedExtents(SceneFrame(row.fromCue, {row.actors[i]}));
        EXPECT_FALSE(extents.empty()) << "actor " << i << " of the row is not drawn";
        for (const FramedExtent& e : extents) {
          auto at = ScreenBox(camera, e, w, h);
          ASSERT_TRUE(at) << "actor " << i << " behind the camera";
          EXPECT_TRUE(at->x >= 0 && at->z <= float(w) && at->y >= 0 && at->w <= kPanelTop * float(h))
              << "actor " << i << " at " << at->x << "," << at->y << " to " << at->z << "," << at->w << " of " << w
              << "x" << h;
          glm::vec4& b = boxes[i];
          b = {std::min(b.x, at->x), std::min(b.y, at->y), std::max(b.z, at->z), std::max(b.w, at->w)};
        }
      }
      // Nor, where the scene leaves the view to the framing, lost in the distance: together they
      // span a fair share of the band one way or the other.
      glm::vec4 all = boxes.empty() ? glm::vec4(0.f) : boxes[0];
      for (const glm::vec4& b : boxes)
        all = {std::min(all.x, b.x), std::min(all.y, b.y), std::max(all.z, b.z), std::max(all.w, b.w)};
      if (!row.camera)
        EXPECT_GE(std::max((all.z - all.x) / float(w), (all.w - all.y) / (kPanelTop * float(h))), kFilled)
            << "the actors span " << all.z - all.x << " x " << all.w - all.y << " of " << w << "x" << h;
      for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = 0; j < boxes.size(); ++j)
          if (i != j && boxes[i].x < boxes[i].z && boxes[j].x < boxes[j].z)
            EXPECT_LE(CoveredShare(boxes[i], boxes[j]), kMostlyCovered)
                << "actor " << i << " hidden by actor " << j << " in " << w << "x" << h;
    }
  }
  // The share of a figure's box on screen another may cover before it counts as hidden.
  static constexpr float kMostlyCovered = 0.5f;
  // The least share of the band (across or down) a row's actors take together.
  static constexpr float kFilled = 0.35f;
  BCameraMove& cam() { return *bc().BCameraMoveScript.lock(); }
  // Where the dialogue panel begins, as a share of the window's height, in both shapes.
  static constexpr float kPanelTop = 0.77f;
  // What a scene must not leave to the battle: the camera away from the battle's pose, or a
  // story glow still playing.
  void ExpectStageGivenBack() {
    auto cam = bc().BCameraMoveScript.lock();
    ASSERT_TRUE(cam);
    EXPECT_TRUE(cam->AtBattlePose()) << "the battle camera, position and aim";
    std::vector<GameObject*> effects;
    for (auto slot : {&BattleController::EffRoueizin2, &BattleController::EffHeal, &BattleController::SmokeTrailPaple,
                      &BattleController::HuuinLight, &BattleController::LastLight, &BattleController::Hibana,
                      &BattleController::EffRevive})
      effects.push_back((bc().*slot).lock().get());
    for (const char* path :
         {"EffectBox/EffMiBox/EffHuuin", "EffectBox/EffMiBox/EffPapleSmoke", "EffectBox/EffSaBox/EffSanZokusei"})
      effects.push_back(world->Find(path));
    for (GameObject* e : effects) {
      if (!e) continue;  // gone with its scene's props
      auto* p = e->GetComponent<ParticleSystem>();
      EXPECT_FALSE(e->activeInHierarchy() && p && p->isPlaying()) << e->name << " plays on";
    }
  }
  // A hero's gauge shows the HP she has.
  void ExpectHudMatches(BaseCharacter& c) {
    auto text = c.HpText.lock();
    auto slider = c.HpSlider.lock();
    ASSERT_TRUE(text && slider);
    EXPECT_EQ(text->text, std::to_string(c.NowHp));
    EXPECT_NEAR(slider->value(), std::clamp(float(c.NowHp) / float(c.Status[0]), 0.f, 1.f), 1e-4f);
  }
};

struct SceneCase {
  int day;
  int timing;
  int entry;       // the flag the scene writes (and that must be clear before it)
  int lastScript;  // the script that hands back
  bool toRestPanel;
};

// Every event of a normal run, each from the save of its day.
constexpr SceneCase kSceneCases[] = {
    {1, 0, 0, 1, false},     {1, 1, 1, 2, true},     {10, 0, 2, 3, false},    {20, 1, 3, 4, true},
    {30, 0, 4, 5, false},    {30, 1, 5, 6, true},    {31, 0, 6, 7, false},    {40, 0, 7, 8, false},
    {50, 1, 8, 9, true},     {60, 0, 9, 10, false},  {60, 1, 10, 11, true},   {61, 0, 11, 12, false},
    {70, 0, 12, 13, false},  {70, 1, 13, 14, true},  {80, 0, 14, 15, false},  {80, 1, 15, 16, true},
    {100, 0, 16, 17, false}, {100, 1, 17, 21, true}, {120, 0, 18, 17, false},
};

TEST_F(StoryScenesTest, EveryEventPlaysFromItsDaysSaveAndHandsBackWithItsFlagAndNoPropsLeft) {
  for (const SceneCase& c : kSceneCases) {
    SCOPED_TRACE("day " + std::to_string(c.day) + " timing " + std::to_string(c.timing));
    BootOnDay(c.day, c.entry, [&](SaveData& r) {
      // The start scene of an end case was seen on this day already.
      if (c.timing == 1 && c.entry > 0) r.Event[size_t(c.entry - 1)] = 1;
    });
    EnterBattle();
    int stageBefore = 0;
    if (c.timing == 1) {
      ASSERT_FALSE(bc().EventNow) << "no scene opens this day";
      stageBefore = StageChildren();
      WinTheDay();
    } else {
      stageBefore = StageChildren() - (c.day == 1 ? 1 : 0);  // the opening's box was loaded at once
    }
    ASSERT_TRUE(bc().EventNow);
    TapThrough();
    EXPECT_EQ(record().Event[size_t(c.entry)], 1);
    EXPECT_EQ(dlg().TxTypeNo, c.lastScript);
    EXPECT_EQ(RestPanel()->activeSelf(), c.toRestPanel);
    PlaySeconds(0.1f);
    EXPECT_EQ(StageChildren(), stageBefore) << "every prop of the scene is gone";
    for (auto slot :
         {&BattleController::Oni, &BattleController::Yukinko, &BattleController::YukiOnna, &BattleController::Noumin1,
          &BattleController::Noumin2, &BattleController::Raizyu, &BattleController::Baku, &BattleController::Tengu,
          &BattleController::Basket, &BattleController::TakibiBox})
      if (auto o = (bc().*slot).lock()) EXPECT_FALSE(o->activeInHierarchy()) << o->name;
    EXPECT_EQ(dlg().NowTxNo, 0);
    ExpectStageGivenBack();
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_EQ(record().Event[0], 1) << "the opening's flag";
    if (c.day == 40) EXPECT_GE(record().MiSkillList[40], 1);
    if (c.day == 60 && c.timing == 1) EXPECT_GE(record().MiSkillList[41], 1);
    if (c.day == 70 && c.timing == 1) EXPECT_GE(record().MiSkillList[42], 1);
  }
}

// Each of the 24 scripts, played from its day's save by tapping: its framing holds at the
// first lit moment of every row, and the day is given back with the battle camera.
TEST_F(StoryScenesTest, EveryScriptFramesTheActorsItsCuesName) {
  FramingWatch fw;
  WatchFraming(fw);
  for (const SceneCase& c : kSceneCases) {
    SCOPED_TRACE("day " + std::to_string(c.day) + " timing " + std::to_string(c.timing));
    BootOnDay(c.day, c.entry, [&](SaveData& r) {
      if (c.timing == 1 && c.entry > 0) r.Event[size_t(c.entry - 1)] = 1;
    });
    EnterBattle();
    if (c.timing == 1) WinTheDay();
    // The opening's first cues play before the first tap: watch them too.
    fw.row = nullptr;
    TapThrough(2);
    EXPECT_TRUE(cam().AtBattlePose());
  }
  BootOnDay(120, 19);
  EnterBattle();
  WinTheDay();
  TapThrough();
  WinTheDay();
  TapThrough();
  for (int script = 0; script < 24; ++script)
    if (script != 20)  // read on the darkening screen of the cut
      EXPECT_TRUE(fw.checkedScripts.count(script)) << "script " << script << " was never seen lit";
  EXPECT_GE(fw.checkedRows, 24);
}

// A new player's first battle: after the opening, both heroes and the whole first wave
// stand on screen, and the stage band of a picture of it holds their drawing.
TEST_F(StoryScenesTest, AFreshSavePlaysTheOpeningIntoADayOneBattleThatShowsItsFigures) {
  BootOnDay(1, 0, [](SaveData& r) {
    std::fill(r.Tutorial.begin(), r.Tutorial.end(), 0);
    r.BAuto = false;
  });
  EnterBattle();
  TapThrough();
  ASSERT_EQ(record().Event[0], 1);
  // The battle's first lessons are read, as a new player does.
  for (int k = 0; k < 50; ++k) {
    if (GameObject* page = Overlay("TutorialPanel"); page->activeInHierarchy()) world->input.Tap(page);
    PlaySeconds(0.1f);
  }
  std::vector<GameObject*> figures{&bc().BSamuraiControllerScript.lock()->gameObject(),
                                   &bc().BMikoControllerScript.lock()->gameObject()};
  for (auto& e : bc().EnemyBox.lock()->children()) figures.push_back(e.get());
  ASSERT_GE(figures.size(), 3u) << "the wave is on the field";
  EXPECT_TRUE(cam().AtBattlePose());
  const Camera& camera = *cam().MainCamera.lock()->GetComponent<Camera>();
  std::vector<SpriteRenderer*> drawn;
  for (GameObject* f : figures) {
    std::vector<SpriteRenderer*> pictures;
    f->GetComponentsInChildren(pictures);
    std::erase_if(pictures, [](SpriteRenderer* r) { return !Shown(*r) || !r->sprite || r->size.y < 1.f; });
    ASSERT_FALSE(pictures.empty()) << f->name << " is drawn";
    for (SpriteRenderer* r : pictures) {
      auto p = camera.WorldToScreen(r->transform().position(), 540, 960);
      ASSERT_TRUE(p) << f->name;
      EXPECT_TRUE(p->x > 0 && p->x < 540 && p->y > 0 && p->y < 960) << f->name << " at " << p->x << "," << p->y;
      drawn.push_back(r);
    }
  }
  // The same picture without the figures: the stage band must change where they stand.
  auto with = RenderToSurface(*world, 540, 960);
  for (SpriteRenderer* r : drawn) r->enabled = false;
  auto without = RenderToSurface(*world, 540, 960);
  for (SpriteRenderer* r : drawn) r->enabled = true;
  ASSERT_TRUE(with && without);
  int changed = 0;
  for (int y = 960 / 10; y < 960 * 3 / 4; ++y)
    for (int x = 0; x < 540; ++x) {
      const auto* a = static_cast<const uint32_t*>(with->pixels) + y * with->pitch / 4 + x;
      const auto* b = static_cast<const uint32_t*>(without->pixels) + y * without->pitch / 4 + x;
      changed += *a != *b;
    }
  EXPECT_GT(changed, 540 * 960 / 50) << "pixels of the stage band drawn by the figures";
}

// The samurai's sword: sheathed while the heroes talk, drawn again for the battle, and
// his figure drawn each way (the blade in hand, or the scabbard's hilt at the hip).
TEST_F(StoryScenesTest, TheSwordIsSheathedToTalkAndDrawnToFightAndHisFigureShowsWhich) {
  BootOnDay(20, 3, [](SaveData& r) { r.BAuto = false; });
  EnterBattle();
  BSamuraiController& sa = *bc().BSamuraiControllerScript.lock();
  EXPECT_TRUE(sa.SwordDrawn()) << "in battle";
  WinTheDay();
  PlaySeconds(4.f);
  ASSERT_TRUE(bc().EventNow);
  EXPECT_FALSE(sa.SwordDrawn()) << "at the talk positions";
  auto sheathed = RenderToSurface(*world, 270, 480);
  sa.KatanaRightArmAppear();
  auto drawn = RenderToSurface(*world, 270, 480);
  ASSERT_TRUE(sheathed && drawn);
  int changed = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 270; ++x)
      changed += static_cast<const uint32_t*>(sheathed->pixels)[y * sheathed->pitch / 4 + x] !=
                 static_cast<const uint32_t*>(drawn->pixels)[y * drawn->pitch / 4 + x];
  EXPECT_GT(changed, 20) << "the figure shows which";
  sa.KatanaHipAppear();
  TapThrough();
  EXPECT_TRUE(sa.SwordDrawn()) << "lined up for the battle";
}

TEST_F(StoryScenesTest, TheLastDayRunsTheFinalBattleAndTheEndingWhichReturnsToTheHub) {
  BootOnDay(120, 19);
  EnterBattle();
  ASSERT_FALSE(bc().EventNow) << "script 17 already replayed today";
  WinTheDay();
  ASSERT_TRUE(bc().EventNow);
  EXPECT_EQ(events().EventName, "SaHarakiriEvent");
  const int miMax = bc().BMikoControllerScript.lock()->Status[0];
  TapThrough();
  EXPECT_TRUE(bc().LastBattle);
  EXPECT_EQ(dlg().TxTypeNo, 22);
  EXPECT_EQ(bc().BSamuraiControllerScript.lock()->NowHp, miMax) << "her strength, not his own";
  EXPECT_EQ(bc().BMikoControllerScript.lock()->NowHp, -1);
  EXPECT_EQ(bc().DayEnemyAppearCount, 1);
  ExpectStageGivenBack();
  {
    // She is gone from the final battle: not drawn anywhere, and her gauge says so.
    BMikoController& mi = *bc().BMikoControllerScript.lock();
    std::vector<SpriteRenderer*> drawn;
    mi.gameObject().GetComponentsInChildren(drawn);
    for (SpriteRenderer* r : drawn) EXPECT_FALSE(Shown(*r) && r->sprite) << "drawn: " << r->gameObject().name;
    ExpectHudMatches(mi);
    ExpectHudMatches(*bc().BSamuraiControllerScript.lock());
  }
  WinTheDay();
  ASSERT_TRUE(bc().EventNow);
  EXPECT_EQ(events().EventName, "SaLaBattleEvent");
  TapThrough();
  EXPECT_EQ(record().Event[19], 1);
  auto ending = gc().EndingCreditScript.lock();
  ASSERT_TRUE(ending);
  EXPECT_TRUE(ending->EndingCreditPanel.lock()->activeSelf()) << "the last line started the ending by itself";
  EXPECT_TRUE(ending->EndingScrollStart);
}

TEST_F(StoryScenesTest, EventExistJudgeFollowsTheTableTheFlagsAndTheMode) {
  struct Case {
    int day, timing, mode;
    bool lastBattle;
    int seenBelow;
    bool due;
    const char* name;  // expected EventName afterwards ("" unchanged)
    bool review;
  };
  const Case cases[] = {
      {1, 0, kNormal, false, 0, true, "OpningMikoEvent", false},
      {1, 0, kNormal, false, 1, false, "", false},  // a day-1 battle after the opening
      {1, 1, kNormal, false, 2, false, "", false},  // the rest panel opens directly
      {120, 0, kNormal, false, 18, true, "TenguBattleEvent", false},
      {120, 0, kNormal, false, 19, false, "", false},
      {120, 1, kNormal, false, 20, true, "SaHarakiriEvent", false},
      {120, 1, kNormal, true, 20, true, "SaLaBattleEvent", false},
      {120, 1, kExtreme, false, 20, false, "SaHarakiriEvent", false},
      {20, 1, kExtreme, false, 3, false, "ZizouDangoEvent", true},
      {25, 0, kNormal, false, 3, false, "", false},
      {25, 1, kNormal, false, 3, false, "", false},
      {1, 2, kNormal, false, 0, false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.timing));
    BootOnDay(c.day, c.seenBelow);
    EnterBattle();
    gc().KiwamiBattleNo = c.mode;
    gc().ReviewRequest = false;
    bc().LastBattle = c.lastBattle;
    events().EventName = "";
    EXPECT_EQ(events().EventExistJudge(c.timing), c.due);
    EXPECT_EQ(events().EventName, c.name);
    EXPECT_EQ(gc().ReviewRequest, c.review);
  }
}

TEST_F(StoryScenesTest, TheOpeningSwitchesScriptsInsideOneCueAndReadsItsFirstLinesInTheDark) {
  BootOnDay(1, 0);
  EnterBattle();
  ASSERT_TRUE(bc().EventNow);
  PlaySeconds(8.f);
  ASSERT_TRUE(Panel()->activeSelf());
  // The first line is already up, so seven taps lead to cue 8. The two seconds after each tap let
  // the cue finish and take touches again.
  for (int k = 1; k < 8; ++k) {
    world->input.Tap(Panel());
    PlaySeconds(2.f);
  }
  EXPECT_EQ(dlg().TxTypeNo, 1) << "cue 8 loaded script 1";
  EXPECT_EQ(dlg().NowTxNo, 1) << "and its advance showed line 1 as cue 1";
  EXPECT_EQ(gc().FadeValue, 1.f) << "script 1 begins on the dark screen";
  EXPECT_TRUE(gc().MusouImage.lock()->activeSelf());
  // Line 3 is still dark, line 4's cue lights it.
  world->input.Tap(Panel());
  world->input.Tap(Panel());
  PlaySeconds(0.5f);
  EXPECT_EQ(gc().FadeValue, 1.f);
  // The count stood at 1 and the two taps above brought it to 3, so this tap runs cue 4. Four
  // seconds leave room for the fade to end.
  world->input.Tap(Panel());
  PlaySeconds(4.f);
  EXPECT_EQ(gc().FadeValue, 0.f);
  EXPECT_FALSE(gc().MusouImage.lock()->activeSelf());
}

// A tap in the half second between script 1's load and its scripted first line is not
// taken: every line of the duel is shown, the first one as cue 1.
TEST_F(StoryScenesTest, ATapWhileTheOpeningSwitchesScriptsLosesNoLine) {
  BootOnDay(1, 0);
  EnterBattle();
  PlaySeconds(8.f);
  for (int k = 2; k < 8; ++k) {  // lines 2 to 7
    world->input.Tap(Panel());
    PlaySeconds(2.f);
  }
  ASSERT_EQ(dlg().TxTypeNo, 0);
  ASSERT_EQ(dlg().NowTxNo, 7);
  world->input.Tap(Panel());  // line 8: the switch
  PlaySeconds(1.2f);          // black, and script 1 loaded
  ASSERT_EQ(dlg().TxTypeNo, 1);
  world->input.Tap(Panel());
  PlaySeconds(0.5f);
  EXPECT_EQ(dlg().NowTxNo, 1) << "line 1 came by the scripted advance, the tap showed nothing";
}

// By the campfire both heroes sit through every line, her fall before it and their
// talk gestures notwithstanding.
TEST_F(StoryScenesTest, TheCampfireShowsBothHeroesSitting) {
  BootOnDay(100, 17, [](SaveData& r) { r.Event[16] = 1; });
  EnterBattle();
  WinTheDay();
  int seen = 0;
  watch = [&] {
    if (dlg().TxTypeNo != 21 || !Panel()->activeSelf() || gc().FadeValue > 0.f) return;
    ++seen;
    for (BaseCharacter* hero : {static_cast<BaseCharacter*>(bc().BSamuraiControllerScript.lock().get()),
                                static_cast<BaseCharacter*>(bc().BMikoControllerScript.lock().get())})
      EXPECT_EQ(hero->MyAnimator.lock()->currentState(), "Sit") << hero->gameObject().name << " line " << dlg().NowTxNo;
  };
  TapThrough(1);
  EXPECT_GE(seen, 20) << "the campfire's lines were seen";
  EXPECT_EQ(record().Event[17], 1);
}

TEST_F(StoryScenesTest, ScriptEightLearnsTheFireSkillButEquipsItOnlyIntoAnEmptyGaugeSlot) {
  struct Case {
    int level, slot;
    int wantLevel, wantSlot;
  };
  std::vector<int> speeds;
  // Slot -1 is empty, so the new skill goes in. Level 3 must not drop back to 1, and a slot
  // holding 41 keeps it although skill 40 is learned.
  for (const Case c : {Case{0, -1, 1, 40}, Case{3, 40, 3, 40}, Case{0, 41, 1, 41}}) {
    SCOPED_TRACE(c.slot);
    BootOnDay(40, 7, [&](SaveData& r) {
      r.MiSkillList[40] = c.level;
      r.MiEqipSkill[4] = c.slot;
    });
    EnterBattle();
    TapThrough();
    EXPECT_EQ(record().MiSkillList[40], c.wantLevel);
    EXPECT_EQ(record().MiEqipSkill[4], c.wantSlot);
    auto mi = bc().BMikoControllerScript.lock();
    if (c.slot == -1 && BMikoController::SkillImplemented(40))
      EXPECT_TRUE(mi->MiATKGetRedyAction[4]) << "her set-up ran again and bound the new skill";
    speeds.push_back(bc().AllCharaSpeed);
  }
  // Her speed counts once, whether her set-up ran again or not.
  EXPECT_EQ(speeds[0], speeds[2]);
  EXPECT_EQ(speeds[1], speeds[2]);
}

TEST_F(StoryScenesTest, ARefusedCutReturnsToTheChoiceEveryTimeAndWritesNothing) {
  BootOnDay(100, 17, [](SaveData& r) { r.Event[16] = 1; });
  EnterBattle();
  WinTheDay();
  // TapThrough would answer the choice itself, so this loop taps lines only and stops once the
  // buttons are up.
  for (float t = 0.f; t < 200.f && !Choice(0)->activeInHierarchy(); t += 0.1f) {
    if (Panel()->activeInHierarchy() && dlg().DialgueTouchEnable) world->input.Tap(Panel());
    PlaySeconds(0.1f);
  }
  ASSERT_TRUE(Choice(0)->activeInHierarchy());
  // Three rounds show that script 19 starts from its beginning each time and leads back to the
  // same choice.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    world->input.Tap(Choice(1));
    world->StepFrames(1);
    EXPECT_EQ(dlg().TxTypeNo, 19);
    EXPECT_TRUE(Panel()->activeSelf());
    world->input.Tap(Panel());
    PlaySeconds(0.5f);
    EXPECT_TRUE(Choice(0)->activeInHierarchy());
    EXPECT_TRUE(Choice(1)->activeInHierarchy());
    EXPECT_TRUE(gc().FadePanelBlocks) << "the clear panel holds the stage";
    EXPECT_EQ(record().Event[17], 0);
  }
}

TEST_F(StoryScenesTest, AnEmptyScriptHandsTheDayBackAtOnce) {
  BootOnDay(10, 2, {});
  // This must come after the boot, which builds a new world with its own assets, and before the
  // battle loads day 10's script.
  world->textAssets["dialogue/03.json"] = "";
  EnterBattle();
  ASSERT_TRUE(bc().EventNow);
  PlaySeconds(8.f);
  EXPECT_FALSE(bc().EventNow);
  EXPECT_GT(bc().NowEnemyAppear, 0) << "the day's battle began";
  EXPECT_EQ(gc().FadeValue, 0.f);
}

TEST_F(StoryScenesTest, ADestroyedPropTakesTheSlotsOfItsChildrenWithIt) {
  BootOnDay(60, 10, [](SaveData& r) { r.Event[9] = 1; });
  EnterBattle();
  WinTheDay();
  PlaySeconds(4.f);
  ASSERT_TRUE(bc().Noumin1.lock());
  ASSERT_TRUE(bc().Noumin2.lock());
  EXPECT_EQ(bc().Noumin2.lock()->parent(), bc().Noumin1.lock().get());
  // Only the parent is destroyed. Noumin2 hangs below it, so its slot must empty as well.
  world->Destroy(bc().Noumin1.lock().get());
  world->StepFrames(1);
  EXPECT_FALSE(bc().Noumin2.lock());
}

TEST_F(StoryScenesTest, AStoryPropNeverCountsAsAnEnemy) {
  BootOnDay(30, 5, [](SaveData& r) { r.Event[4] = 1; });
  EnterBattle();
  WinTheDay();
  PlaySeconds(3.f);
  auto oni = bc().Oni.lock();
  ASSERT_TRUE(oni);
  EXPECT_EQ(oni->GetComponent<BEnemyContoroller>(), nullptr);
  EXPECT_TRUE(bc().EnemyControllerList.empty() ||
              std::none_of(bc().EnemyControllerList.begin(), bc().EnemyControllerList.end(), [&](auto& e) {
                auto p = e.lock();
                return p && &p->gameObject() == oni.get();
              }));
}

}  // namespace
}  // namespace kagura
