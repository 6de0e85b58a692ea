// The battle scene's start, in its fixed order, and the helpers the turn loop,
// the interface and the day flow share. The turn loop is in BattleTurnLoop.cpp,
// the buttons in BattleInterface.cpp, waves and days in BattleDayFlow.cpp.
#include "battle/BattleController.h"

#include <utility>

#include "battle/BEAppear.h"
#include "battle/BMikoController.h"
#include "battle/BSamuraiController.h"
#include "battle/DayEvents.h"
#include "core/GameController.h"
#include "core/SaveJson.h"
#include "platform/GameObject.h"
#include "platform/Lookup.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/Admob.h"
#include "services/SoundManager.h"

namespace kagura {

namespace {

// Prop slots of the stage, found by their paths below the background box and hidden at start.
constexpr std::pair<Ref<GameObject> BattleController::*, const char*> kProps[] = {
    {&BattleController::MoonBackSprite, "MoonBackSprite"},
    {&BattleController::SaSprite, "SaSprite"},
    {&BattleController::SnowBox, "SnowBox"},
    {&BattleController::OldHouse, "OldHouse"},
    {&BattleController::Bridge, "Bridge"},
    {&BattleController::ZinzyaBox, "ZinzyaBox"},
    {&BattleController::Rounin, "Rounin"},
    {&BattleController::RKatanaRightArm, "RKatanaRightArm"},
    {&BattleController::Kodomo, "Kodomo"},
    {&BattleController::Kappa, "Kappa"},
    {&BattleController::Kappa2, "Kappa2"},
    {&BattleController::EffRoueizin2, "EffRoueizin2"},
    {&BattleController::EffHeal, "EffHeal"},
    {&BattleController::Zizou, "Zizou"},
    {&BattleController::kasa, "Zizou/kasa"},  // the umbrella youkai stands on the statue's head
    {&BattleController::Oni, "Oni"},
    {&BattleController::Noumin1, "Noumin1"},
    {&BattleController::Noumin2, "Noumin2"},
    {&BattleController::Yukinko, "Yukinko"},
    {&BattleController::YukiOnna, "YukiOnna"},
    {&BattleController::Raizyu, "Raizyu"},
    {&BattleController::Baku, "Baku"},
    {&BattleController::Basket, "Basket"},
    {&BattleController::SmokeTrailPaple, "SmokeTrailPaple"},
    {&BattleController::Tengu, "Tengu"},
    {&BattleController::TakibiBox, "TakibiBox"},
    {&BattleController::HuuinLight, "HuuinLight"},
    {&BattleController::LastLight, "LastLight"},
    {&BattleController::Hibana, "Hibana"},
    {&BattleController::EffRevive, "EffRevive"},
};

// Effect pools: the container's name and the list it fills.
constexpr std::pair<std::vector<Ref<GameObject>> BattleController::*, const char*> kPools[] = {
    {&BattleController::EffDeathArray, "EffDeathBox"},
    {&BattleController::EffBreakArray, "EffBreakBox"},
    {&BattleController::EffDamageArray, "EffDamageBox"},
    {&BattleController::EffAppearSmokeArray, "EffAppearSmokeBox"},
    {&BattleController::EffTresureBoxArray, "EffTresureBox"},
};

// Every child of a container, hidden.
std::vector<Ref<GameObject>> HiddenChildren(GameObject* box) {
  // Keeps the container's child order, so index n in a pool is the nth child of its box. A missing
  // box gives an empty pool.
  std::vector<Ref<GameObject>> out;
  if (!box) return out;
  for (auto& child : box->children()) {
    child->SetActive(false);
    out.push_back(child);
  }
  return out;
}

// An option total of a hero's equipment, 0 when the list is short.
int OptionSum(const std::vector<int>& ops, int no) { return no < int(ops.size()) ? ops[size_t(no)] : 0; }

}  // namespace

// The raw pointer does not keep the controller alive, and it is null when the reference is unset
// or its target is gone. Callers fetch it anew and test it; a coroutine should fetch it again
// after each wait.
GameController* BattleController::gameController() const { return GameControllerScript.lock().get(); }
SaveJson* BattleController::saveJson() const { return SaveJsonScript.lock().get(); }

// The index selects from the map clip list, while PlayBattleSound uses the battle list, so the
// same number means a different clip in each. Without a controller or sound manager the call is
// silent.
void BattleController::PlayMapSound(int index) {
  if (GameController* gc = gameController())
    if (auto sm = gc->SoundManagerScript.lock()) sm->SEAudioOneShot(SoundManager::At(sm->SEMapAudioClip, index));
}

void BattleController::PlayBattleSound(int index) {
  if (GameController* gc = gameController())
    if (auto sm = gc->SoundManagerScript.lock()) sm->SEAudioOneShot(SoundManager::At(sm->SEBattleAudioClip, index));
}

void BattleController::Start() {
  // 1. The persistent controller, its save owner and the battle interface.
  GameObject* o = world().FindWithTag("GameController");
  GameController* gc = o ? o->GetComponent<GameController>() : nullptr;
  GameControllerScript = RefTo(gc);
  SaveJsonScript = RefTo(o ? o->GetComponent<SaveJson>() : nullptr);
  AdmobScript = gc ? gc->AdmobScript : Ref<Admob>{};
  SaveJson* s = saveJson();
  FindInterface();
  // 2. The special-box timer.
  if (gc) {
    gc->SpecialBoxTimeCount = 0.f;
    gc->SpecialBoxAppearTime = 10.f;
    gc->SpecialBoxTimerStart = true;
    // 3. Skill points the equipment grants at the start of a battle.
    WazaVal += OptionSum(gc->SaEquipOpArray, 18) + OptionSum(gc->MiEquipOpArray, 18);
  }
  WazaTxChange();
  // 4. Attack boxes, damage numbers and power-up texts.
  SetShown(SaAttackButtonBox, false);
  SetShown(MiAttackButtonBox, false);
  DamageTxArray = HiddenChildren(DamageTxBox.lock().get());
  const Lookup power(PowerUpBox.lock().get(), "battle power-up box");
  for (size_t i = 0; i < PowerUpTx.size(); ++i) {
    PowerUpTx[i] = power.Get<Text>("PowerUpTx" + std::to_string(i));
    PowerUpVal[i] = 0;
    SetText(PowerUpTx[i], "0");
  }
  // 5. Lights and the stage.
  FindStage();
  BackGroundMaterialChange(0);
  // 6. Heroes, the enemy container and the encounters.
  StartHeroes();
  // 7. Effect pools and the post-processing switch.
  CollectPools();
  if (s && s->SaveDataClass.Eff == 1)
    if (auto v = GlobalVolume.lock()) v->enabled = false;
  // 8. Saved auto choices; the heroes in the order of their container.
  if (s) AutoBattle = s->SaveDataClass.BAuto;
  if (auto img = AutoBattleImage.lock()) img->sprite = AutoBattleSprite[AutoBattle ? 0 : 1];
  StartAutoDayWhich();
  PlayerBaseList.clear();
  if (auto box = PlayerBox.lock())
    for (auto& child : box->children())
      if (auto* c = child->GetComponent<BaseCharacter>()) PlayerBaseList.push_back(RefTo(c));
  // 9. Day text and the advertising clock.
  ShowDayText();
  if (s && s->SaveDataClass.NowDay > 1)
    if (auto ad = AdmobScript.lock()) ad->InterstitialTimeCountEnable = true;
  // 10. A story event may open the day; it starts the battle when it ends.
  if (!StartDayEvent(0)) {
    BattleStartFunktion(1);
    if (gc) gc->FadeVanishStart();
  }
  // 11.
  MainBattleSituation = BattleSituation::None;
  FirstTargetSelect();
}

void BattleController::FindInterface() {
  GameObject* canvas = world().FindWithTag("Canvas");
  BattleCanvas = HandleOf(canvas);
  const Lookup ui = Lookup(canvas, "battle interface").Below("ResolutionChangePanelObj/BattleUIBox");
  BattleUIBox = HandleOf(ui.root());
  NowDayTx = ui.Get<Text>("NowDayTx");
  for (size_t i = 0; i < BTimeSpeedObj.size(); ++i)
    BTimeSpeedObj[i] = ui.Handle("SpeedButton/Speed" + std::to_string(i));
  WazaTx = ui.Get<Text>("WazaBox/WazaTx");
  SaAttackButtonBox = ui.Handle("SaAttackButtonBox");
  MiAttackButtonBox = ui.Handle("MiAttackButtonBox");
  DamageTxBox = ui.Handle("DamageTxBox");
  PowerUpBox = ui.Handle("PowerUpBox");
  const Lookup startFinish = ui.Below("BStartFinishPanel");
  BStartFinishPanel = HandleOf(startFinish.root());
  EffBattleStart = startFinish.Handle("EffBattleStart");
  EffVictory = startFinish.Handle("EffVictory");
  const Lookup rest = ui.Below("GoRestPanel");
  GoRestPanel = HandleOf(rest.root());
  BattleDayTx = rest.Get<Text>("RestBox/BattleDayTx");
  SetShown(GoRestPanel, false);
  const Lookup dead = ui.Below("DeadAllPanel");
  DeadAllPanel = HandleOf(dead.root());
  EffDeadAll = dead.Handle("EffDeadAll");
  EffDeadAllChara = dead.Handle("EffDeadAllChara");
  SetShown(DeadAllPanel, false);
  SpecialBoxPanel = ui.Handle("SpecialBoxPanel");
  SpecialBoxButton = ui.Handle("SpecialBoxButton");
  SetShown(SpecialBoxPanel, false);
  SetShown(SpecialBoxButton, false);
  AutoBattleImage = ui.Get<Image>("AutoBattleButton");
  AutoDayImage = ui.Get<Image>("AutoDayButton");
}

void BattleController::FindStage() {
  for (const char* name : {"Light0", "Light1"}) {
    GameObject* l = world().Find(name);
    (name[5] == '0' ? Light0 : Light1) = HandleOf(l);
    if (auto* light = l ? l->GetComponent<Light>() : nullptr) light->color = light->neutral = LightBlue;
  }
  const Lookup back(world().Find("BackGroundBox"), "battle stage");
  BackGroundBox = HandleOf(back.root());
  GameObject* ground = back.At("Ground");
  BackGroundGround = HandleOf(ground);
  const Lookup c1 = back.Below("Circle1"), c2 = back.Below("Circle2");
  Circle1 = HandleOf(c1.root());
  Circle2 = HandleOf(c2.root());
  for (int i = 0; i < kGroundPieces; ++i) {
    const std::string piece = "forestCircle" + std::to_string(i * 45);
    BackGroundCircle1[size_t(i)] = c1.Handle(piece);
    BackGroundCircle2[size_t(i)] = c2.Handle(piece);
  }
  if (ground) GroundDesignY = ground->transform.localPosition.y;
  if (c1.root()) Circle1DesignY = c1.root()->transform.localPosition.y;
  for (auto [slot, name] : kProps) {
    GameObject* prop = back.At(name);
    // A slot a story scene filled before the stage was found keeps its object.
    if (prop) this->*slot = prop->handle();
    SetShown(this->*slot, false);
  }
  if (GameObject* v = world().Find("Global Volume")) GlobalVolume = RefTo(v->GetComponent<PostProcessVolume>());
}

void BattleController::StartHeroes() {
  const Lookup characters(world().FindWithTag("CharacterBox"), "battle stage");
  CharacterBox = HandleOf(characters.root());
  PlayerBox = characters.Handle("PlayerBox");
  EnemyBox = characters.Handle("EnemyBox");
  EffectBox = HandleOf(world().Find("EffectBox"));
  BSamuraiControllerScript = characters.Get<BSamuraiController>("PlayerBox/Samurai");
  BMikoControllerScript = characters.Get<BMikoController>("PlayerBox/Miko");
  if (auto samurai = BSamuraiControllerScript.lock()) samurai->SamuraiStart();
  if (auto miko = BMikoControllerScript.lock()) miko->MikoStart();
  BEAppearScript = RefTo(gameObject().GetComponent<BEAppear>());
  if (auto appear = BEAppearScript.lock()) {
    appear->Start();
    appear->EAppearPosition = {EPosition31, EPosition32, EPosition33, EPosition21, EPosition22};
  }
}

void BattleController::CollectPools() {
  const Lookup effects(EffectBox.lock().get(), "battle effects");
  for (auto [pool, name] : kPools) this->*pool = HiddenChildren(effects.At(name));
  if (EffTresureMaterial.empty())
    for (int i = 0; i < kBackGroundMaterials; ++i)
      EffTresureMaterial.push_back(std::make_shared<Material>("Tresure" + std::to_string(i)));
}

void BattleController::ShowDayText() {
  SaveJson* s = saveJson();
  GameController* gc = gameController();
  if (!s) return;
  // Mode 3 has its own day counter. The text shows that counter as saved, not the looped day that
  // MNowDayLoopCal gives for the encounters.
  const bool extreme = gc && gc->KiwamiBattleNo == 3;
  SetText(NowDayTx, std::to_string(extreme ? s->SaveDataClass.MNowDay : s->SaveDataClass.NowDay) + "日目");
}

void BattleController::Update() {
  // 1. Clocks that run before the turns.
  AdvertisingClock();
  // Stands before the test for a dying enemy, so the clocks and the keyboard go on during a death,
  // while the bars, the target tap and the wave pause wait.
  SpecialBoxTimer(world().time.deltaTime);
  KeyboardInput();
  // 2. A dying enemy holds the bars still.
  if (NowEnemyDeath) return;
  // 3, 4. The bars, or a tap on a youkai during a hero's turn.
  if (MainBattleSituation == BattleSituation::ATBUp) ATBStep(world().time.deltaTime);
  // Reads the phase after ATBStep has run, so a hero's turn that begins in this frame can take a
  // tap at once. With auto battle on, taps choose no target.
  if ((MainBattleSituation == BattleSituation::SamuraiTurn || MainBattleSituation == BattleSituation::MikoTurn) &&
      !AutoBattle)
    TargetTap();
  // 5. The pause between waves.
  WaveEndPause(world().time.deltaTime);
}

bool BattleController::StartDayEvent(int timing) {
  auto events = BEventSystemScript.lock();
  if (!events) events = RefAs(gameObject().GetComponent<DayEvents>()).lock();
  if (!events) return false;
  BEventSystemScript = events;
  EventExist = events->EventDue(*this, timing);
  if (EventExist) events->EventCall();
  return EventExist;
}

void BattleController::AdvertisingClock() {
  if (auto ad = AdmobScript.lock()) ad->InterstitialTimeCountUp();
}

}  // namespace kagura
