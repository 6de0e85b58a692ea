#include "story/Dialogue.h"

#include <nlohmann/json.hpp>

#include "battle/BattleController.h"
#include "core/GameController.h"
#include "platform/AudioSource.h"
#include "platform/Lookup.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/SoundManager.h"
#include "story/SceneStage.h"

namespace kagura {

namespace {

// Filler and list of each script, by script number.
struct ScriptSlot {
  void (Dialogue::*filler)();
  Dialogue::Script Dialogue::* list;
};
// The position is the script number: row 19 holds SetSaNCD, which must load asset 19. A row moved
// or inserted here shifts the later numbers away from their assets and routines.
constexpr std::array<ScriptSlot, kDialogueScriptCount> kScripts = {{
    {&Dialogue::SetOpMD, &Dialogue::OpningMikoDialogue},
    {&Dialogue::SetOpSD, &Dialogue::OpningSamuraiDialogue},
    {&Dialogue::SetOpLD, &Dialogue::OpningLastDialogue},
    {&Dialogue::SetOniSD, &Dialogue::OniStartDialogue},
    {&Dialogue::SetZiDaD, &Dialogue::ZizouDangoDialogue},
    {&Dialogue::SetOniBD, &Dialogue::OniBattleDialogue},
    {&Dialogue::SetOniHD, &Dialogue::OniHuuinDialogue},
    {&Dialogue::SetYOnnaSD, &Dialogue::YukiOnnaStartDialogue},
    {&Dialogue::SetYkoSD, &Dialogue::YukinkoStartDialogue},
    {&Dialogue::SetKZizouSD, &Dialogue::KasaZizouDialogue},
    {&Dialogue::SetYOnnaBD, &Dialogue::YukiOnnaBattleDialogue},
    {&Dialogue::SetYOnnaHD, &Dialogue::YukiOnnaHuuinDialogue},
    {&Dialogue::SetRaiSD, &Dialogue::RaizyuStartDialogue},
    {&Dialogue::SetRaiBD, &Dialogue::RaizyuBattleDialogue},
    {&Dialogue::SetRaiHD, &Dialogue::RaizyuHuuinDialogue},
    {&Dialogue::SetBakuBD, &Dialogue::BakuBattleDialogue},
    {&Dialogue::SetBakuRAD, &Dialogue::BakuRunAwayDialogue},
    {&Dialogue::SetTenguBD, &Dialogue::TenguBattleDialogue},
    {&Dialogue::SetTenguRD, &Dialogue::TenguRampageDialogue},
    {&Dialogue::SetSaNCD, &Dialogue::SaNotCutDialogue},
    {&Dialogue::SetSaCD, &Dialogue::SaCutDialogue},
    {&Dialogue::SetMiYD, &Dialogue::MiYumeOtiDialogue},
    {&Dialogue::SetSaHD, &Dialogue::SaHarakiriDialogue},
    {&Dialogue::SetSaLBD, &Dialogue::SaLastBattleDialogue},
}};

// Row numbers in kScripts, used by the two choice buttons; they have to follow if the rows move.
constexpr int kNotCutScript = 19;
constexpr int kCutScript = 20;

bool IsScript(int no) { return no >= 0 && no < kDialogueScriptCount; }

// The list of script no; null for a number that is no script.
Dialogue::Script Dialogue::* ListOf(int no) { return IsScript(no) ? kScripts[size_t(no)].list : nullptr; }

// Numbers below ten get a leading zero: 7 gives "dialogue/07.json" and 12 gives
// "dialogue/12.json".
std::string AssetPath(int no) { return std::string("dialogue/") + (no < 10 ? "0" : "") + std::to_string(no) + ".json"; }

bool IsLine(const nlohmann::json& line) {
  return line.is_array() && line.size() == 2 && line[0].is_string() && line[1].is_string();
}

}  // namespace

// All or nothing: malformed text, a number other than the one asked for, or a single bad line
// gives an empty script, so a script is never shown with lines missing.
Dialogue::Script ParseDialogueScript(std::string_view text, int no) {
  // With exceptions turned off, a parse error yields a discarded value, which fails the object
  // check below.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return {};
  auto number = doc.find("no");
  if (number == doc.end() || !number->is_number_integer() || number->get<long long>() != no) return {};
  auto lines = doc.find("lines");
  if (lines == doc.end() || !lines->is_array()) return {};
  Dialogue::Script script;
  for (const auto& line : *lines) {
    if (!IsLine(line)) return {};
    script.emplace_back(line[0].get<std::string>(), line[1].get<std::string>());
  }
  return script;
}

Dialogue::Dialogue() {
  FillOpeningScenes(*this);
  FillSnowThunderScenes(*this);
  FillFinaleScenes(*this);
  FillLastDayScenes(*this);
}

void Dialogue::Start() {
  // 1. Register with the run controller.
  if (auto* o = world().FindWithTag("GameController")) GameControllerScript = RefTo(o->GetComponent<GameController>());
  auto gc = GameControllerScript.lock();
  if (!gc) return;
  gc->DialogueScript = RefTo(this);
  // 2. The panel and its two boxes.
  GameObject* panel = gc->gameObject().Find("FadeCanvas/ResolutionChangePanelObj/DialoguePanel");
  if (!panel) return;
  DialoguePanel = panel->handle();
  const Lookup box = Lookup(panel, "dialogue").Below("DialogueBox");
  NameTx = box.Get<Text>("NameTx");
  DialogueTx = box.Get<Text>("DialogueTx");
  // 3. Empty and hidden.
  SetText(NameTx, "");
  SetText(DialogueTx, "");
  panel->SetActive(false);
}

// Adds to the list and does not replace it, which is why DialogueIncert clears the list first. A
// missing asset leaves the list as it was.
void Dialogue::AppendScript(int no, Script& list) {
  auto it = world().textAssets.find(AssetPath(no));
  if (it == world().textAssets.end()) return;
  Script lines = ParseDialogueScript(it->second, no);
  list.insert(list.end(), lines.begin(), lines.end());
}

void Dialogue::SetOpMD() { AppendScript(0, OpningMikoDialogue); }
void Dialogue::SetOpSD() { AppendScript(1, OpningSamuraiDialogue); }
void Dialogue::SetOpLD() { AppendScript(2, OpningLastDialogue); }
void Dialogue::SetOniSD() { AppendScript(3, OniStartDialogue); }
void Dialogue::SetZiDaD() { AppendScript(4, ZizouDangoDialogue); }
void Dialogue::SetOniBD() { AppendScript(5, OniBattleDialogue); }
void Dialogue::SetOniHD() { AppendScript(6, OniHuuinDialogue); }
void Dialogue::SetYOnnaSD() { AppendScript(7, YukiOnnaStartDialogue); }
void Dialogue::SetYkoSD() { AppendScript(8, YukinkoStartDialogue); }
void Dialogue::SetKZizouSD() { AppendScript(9, KasaZizouDialogue); }
void Dialogue::SetYOnnaBD() { AppendScript(10, YukiOnnaBattleDialogue); }
void Dialogue::SetYOnnaHD() { AppendScript(11, YukiOnnaHuuinDialogue); }
void Dialogue::SetRaiSD() { AppendScript(12, RaizyuStartDialogue); }
void Dialogue::SetRaiBD() { AppendScript(13, RaizyuBattleDialogue); }
void Dialogue::SetRaiHD() { AppendScript(14, RaizyuHuuinDialogue); }
void Dialogue::SetBakuBD() { AppendScript(15, BakuBattleDialogue); }
void Dialogue::SetBakuRAD() { AppendScript(16, BakuRunAwayDialogue); }
void Dialogue::SetTenguBD() { AppendScript(17, TenguBattleDialogue); }
void Dialogue::SetTenguRD() { AppendScript(18, TenguRampageDialogue); }
void Dialogue::SetSaNCD() { AppendScript(19, SaNotCutDialogue); }
void Dialogue::SetSaCD() { AppendScript(20, SaCutDialogue); }
void Dialogue::SetMiYD() { AppendScript(21, MiYumeOtiDialogue); }
void Dialogue::SetSaHD() { AppendScript(22, SaHarakiriDialogue); }
void Dialogue::SetSaLBD() { AppendScript(23, SaLastBattleDialogue); }

const Dialogue::Script& Dialogue::CurrentScript() const {
  static const Script kNone;
  auto list = ListOf(DialogueAssignment);
  return list ? this->*list : kNone;
}

void Dialogue::DialogueIncert(int txtypeno) {
  // 1. Taps open again for the new script.
  DialgueTouchEnable = true;
  TxTypeNo = txtypeno;
  // 2. Only the current script holds lines.
  if (auto list = ListOf(DialogueAssignment)) (this->*list).clear();
  // 3. Fill the script's own list and make it current.
  if (IsScript(txtypeno)) {
    const ScriptSlot& slot = kScripts[size_t(txtypeno)];
    Script& list = this->*slot.list;
    list.clear();  // a list that was filled but never made current
    (this->*slot.filler)();
    DialogueAssignment = txtypeno;
  }
  // 4. NowTxNo stays: a script loaded mid-script resets it itself.
}

void Dialogue::DialogueMoveButton() {
  // 1. Locked while a scene routine acts.
  if (!DialgueTouchEnable) return;
  // 2. The next line, then its cue.
  if (NowTxNo >= 0 && size_t(NowTxNo) < LineCount()) {
    PlayTapEffect();
    ShowLine(CurrentScript()[size_t(NowTxNo)]);
    ++NowTxNo;
    DialogueEvent();
    return;
  }
  // 3. Every line has been shown.
  EndScript();
}

void Dialogue::ShowLine(const DialogueClass& line) {
  SetText(NameTx, line.NameString);
  SetText(DialogueTx, line.DialogueString);
}

void Dialogue::EndScript() {
  // The end cue arrives with the panel already hidden; no sound.
  if (auto gc = GameControllerScript.lock())
    gc->DialoguePanelAppearOrVanish(false);
  else if (auto panel = DialoguePanel.lock())
    panel->SetActive(false);
  // Makes the end cue's number one more than the number of the last line, so a routine can tell
  // the two apart.
  ++NowTxNo;
  DialogueEvent();
  // Back to 0 for the next script, because DialogueIncert does not reset it.
  NowTxNo = 0;
  GameObject* o = world().FindWithTag("BattleController");
  BattleControllerScript = RefTo(o ? o->GetComponent<BattleController>() : nullptr);
  // Ends the script's hold on the battle; the search is made at each end, as there may be no
  // battle at that time.
  if (auto battle = BattleControllerScript.lock()) battle->EventNow = false;
}

void Dialogue::DialogueEvent() {
  if (!IsScript(TxTypeNo)) return;
  const SceneRoutine& routine = SceneRoutines[size_t(TxTypeNo)];
  const bool framed = NowTxNo <= int(LineCount());
  StartCoroutine(routine);
  // The camera turns to the actors of the line, where the cue's first step has put them.
  if (framed && SceneFramingHeld) SceneStage(*this).Frame();
}

// The buttons reach this engine through the run controller's registration, so
// they act on this same object.
void Dialogue::SaCutButton() {
  // 1. The cut branch.
  DialogueIncert(kCutScript);
  // 2. The choice is made.
  HideChoiceButtons();
  // 3. Silence, and the screen darkens.
  auto gc = GameControllerScript.lock();
  auto sm = gc ? gc->SoundManagerScript.lock() : nullptr;
  if (auto music = sm ? sm->BGMAudioSource.lock() : nullptr) music->Stop();
  if (gc) {
    gc->FadePanelAppear();
    gc->FadeAppearStart();
    // 4. Line 1 over the darkening screen.
    gc->DialoguePanelAppearOrVanish(true);
  }
  DialogueMoveButton();
}

void Dialogue::SaNotCutButton() {
  // 1. The refusal, whose end offers the choice again.
  DialogueIncert(kNotCutScript);
  HideChoiceButtons();
  // 2. Its line.
  if (auto gc = GameControllerScript.lock()) gc->DialoguePanelAppearOrVanish(true);
  // The script must be loaded before this call, which reads the current list at NowTxNo.
  DialogueMoveButton();
}

// Each button is locked first, so one that no longer exists is skipped.
void Dialogue::HideChoiceButtons() {
  auto gc = GameControllerScript.lock();
  if (!gc) return;
  for (const auto& button : gc->SelectButton)
    if (auto b = button.lock()) b->SetActive(false);
}

// Uses the same entry 0 of the map effects as the settings toggles; it sounds for a shown line but
// not for the tap that ends a script.
void Dialogue::PlayTapEffect() {
  auto gc = GameControllerScript.lock();
  auto sm = gc ? gc->SoundManagerScript.lock() : nullptr;
  if (sm) sm->SEAudioOneShot(SoundManager::At(sm->SEMapAudioClip, 0));
}

}  // namespace kagura
