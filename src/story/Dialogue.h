#pragma once
// The story's dialogue engine: shows the loaded script one line per tap in the
// overlay's dialogue panel and hands every new line number (the cue) to the
// script's scene routine, which works the stage at the lines it cares about.
// The last advance hides the panel, delivers the end cue (line count + 1) and
// gives the battle back its ordinary flow.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Companions.h"
#include "platform/Component.h"

namespace kagura {

class BattleController;
class GameController;
class GameObject;
class Text;
struct SceneFrame;
using SceneFraming = std::vector<SceneFrame>;

// Scripts are numbered 0..23.
inline constexpr int kDialogueScriptCount = 24;

class Dialogue : public Component {
 public:
  // One line of a script. Both texts empty: a blank line (clears the boxes, a
  // beat for the stage); an empty name only: narration.
  struct DialogueClass {
    DialogueClass(std::string name, std::string dialogue)
        : NameString(std::move(name)), DialogueString(std::move(dialogue)) {}
    bool operator==(const DialogueClass&) const = default;
    std::string NameString;
    std::string DialogueString;
  };
  using Script = std::vector<DialogueClass>;
  // Started afresh at every cue; reads NowTxNo in its first step.
  using SceneRoutine = std::function<Routine(Dialogue&)>;

  // Every script's scene routine in its slot.
  Dialogue();
  // Registers with the run controller, finds the panel and hides it.
  void Start() override;
  // Loads a script as the current one; an unknown number leaves it empty.
  void DialogueIncert(int txtypeno);
  // Shows the next line, or ends the script after the last one.
  void DialogueMoveButton();
  // Starts the current script's scene routine once more.
  void DialogueEvent();
  // The two choice buttons on the fade panel.
  void SaCutButton();
  void SaNotCutButton();

  // Fillers: each appends its script's lines to its own list, in script order.
  void SetOpMD();
  void SetOpSD();
  void SetOpLD();
  void SetOniSD();
  void SetZiDaD();
  void SetOniBD();
  void SetOniHD();
  void SetYOnnaSD();
  void SetYkoSD();
  void SetKZizouSD();
  void SetYOnnaBD();
  void SetYOnnaHD();
  void SetRaiSD();
  void SetRaiBD();
  void SetRaiHD();
  void SetBakuBD();
  void SetBakuRAD();
  void SetTenguBD();
  void SetTenguRD();
  void SetSaNCD();
  void SetSaCD();
  void SetMiYD();
  void SetSaHD();
  void SetSaLBD();

  // Lines in the current script (0 before the first load).
  size_t LineCount() const { return CurrentScript().size(); }
  // The current script's list; an empty one before the first load.
  const Script& CurrentScript() const;

  Ref<GameController> GameControllerScript;
  Ref<BattleController> BattleControllerScript;
  Ref<GameObject> DialoguePanel;
  Ref<Text> NameTx, DialogueTx;
  bool DialgueTouchEnable = true;
  int TxTypeNo = 0;
  int NowTxNo = 0;

  // The current script: the number of the script loaded last, whose list alone holds lines;
  // kNoScript before the first load. Kept as a number, not an address, as nothing kept
  // from frame to frame is a raw pointer.
  static constexpr int kNoScript = -1;
  int DialogueAssignment = kNoScript;
  Script OpningMikoDialogue, OpningSamuraiDialogue, OpningLastDialogue, OniStartDialogue, ZizouDangoDialogue,
      OniBattleDialogue, OniHuuinDialogue, YukiOnnaStartDialogue, YukinkoStartDialogue, KasaZizouDialogue,
      YukiOnnaBattleDialogue, YukiOnnaHuuinDialogue, RaizyuStartDialogue, RaizyuBattleDialogue, RaizyuHuuinDialogue,
      BakuBattleDialogue, BakuRunAwayDialogue, TenguBattleDialogue, TenguRampageDialogue, SaNotCutDialogue,
      SaCutDialogue, MiYumeOtiDialogue, SaHarakiriDialogue, SaLastBattleDialogue;

  // The scene routine of each script, by script number; the story scenes fill
  // them. An empty slot starts nothing. A slot is called in place and its
  // routine may outlive the call, so a slot should hand its state to a routine
  // function as arguments rather than be a capturing coroutine lambda.
  std::array<SceneRoutine, kDialogueScriptCount> SceneRoutines;
  // What the camera frames at each cue of each script, beside its routine.
  std::array<const SceneFraming*, kDialogueScriptCount> SceneFramings{};
  // Whether a scene holds the camera: from the load of its script until the stage is given back.
  bool SceneFramingHeld = false;
  // Which routine belongs in which slot.
  static constexpr std::array<std::string_view, kDialogueScriptCount> kSceneRoutineNames = {
      "OpMiFunction",      "OpSaFuction",      "OpLaFuction",     "OniStartFunktion", "ZizouDangoFunktion",
      "OniBattleFunktion", "OniHuuinFunktion", "YOnnaStartFunk",  "YkoFunk",          "KZizouFunk",
      "YOnnaBattleFunk",   "YOnnaHuuinFunk",   "RaiStartFunk",    "RaiBattleFunk",    "RaiHuuinFunk",
      "BakuBattleFunk",    "BakuRanAwayFunk",  "TenguBattleFunk", "TenguRampageFunk", "SaNotCutFunk",
      "SaCutFunk",         "MiYumeotiFunk",    "SaHarakiriFunk",  "SaLastBattleFunk"};

 private:
  // The one loader behind every filler: the lines of "dialogue/NN.json".
  void AppendScript(int no, Script& list);
  void ShowLine(const DialogueClass& line);
  void EndScript();
  void HideChoiceButtons();
  void PlayTapEffect();
};

// The lines of a script file ({"no":N,"lines":[["speaker","text"],...]}) for
// script no. A file that is not that shape, in any part, gives no lines: a
// script with a line missing would hand its scene routine the wrong cues.
Dialogue::Script ParseDialogueScript(std::string_view text, int no);

// What the run controller's DialogueScript holds.
template <>
struct CompanionClass<Companion::DialogueEngine> {
  using type = Dialogue;
};

}  // namespace kagura
