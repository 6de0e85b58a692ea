#pragma once
// The run controller that outlives scene changes: starts the run, owns the
// screen fade and the shared overlay panels, changes scenes, answers app pause
// and resume, and holds the values several screens share while the app runs,
// including the stat formulas and item texts.
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/Companions.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Presentation.h"
#include "platform/Sprite.h"

namespace kagura {

class SaveJson;
class GameObject;
class Image;
class RunningBattle;
class Text;

class GameController : public Component {
 public:
  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // --- start-up, fade and scenes
  void GameControlerStart();
  void FadeAppearStart();
  void FadeVanishStart();
  void FadePanelAppear();
  void FadePanelVanish();
  // While on, the shown fade panel keeps taps from the stage and the scene's
  // interface even when it is clear: the story sets it while the choice
  // buttons (above it) wait on an uncovered stage. A loaded scene starts with it off.
  void FadePanelBlocksInput(bool blocks);
  void FadeAppearAndVanish();
  void SceneChangeFunk(int SceneNo);
  void EndingSceneChange();
  void EndingRestButton();

  // --- review, store and the shared panels
  void EndingReviewButton();
  void ReviewPanelReview();
  void GoStoreRevie();
  void EventEndReview();
  void GoPrivacyPoricy();
  void ReviewBoxAppear();
  void AdReBoxAppear();
  void ReviewAdPanelVanish();
  void GetItemTableAppearOrVanish(bool appear);
  void DialoguePanelAppearOrVanish(bool appear);
  void TutorialPanelAppearOrVanish(bool appear);
  void ConfigPanelAppearOrVanish(bool appear);
  void ResolutionChangeForToggleButton(int i);
  // Shows a short notice (a save that could not be written, a damaged file). One that
  // arrives while another is shown waits its turn; the same one twice in a row shows once.
  void MessagePanelAppear(const std::string& message);
  // The notice's OK: shows the next waiting notice, or closes the panel.
  void MessagePanelVanish();
  // Esc: the topmost open dialog of the overlay (a notice, the review or ad-retry box, the
  // loot table) closes as its back button would; false when none is open.
  bool CloseTopDialog();
  int MNowDayLoopCal() const;
  void GetItemFunc(bool MeihinGet, int GetType, int EnemyType);

  // --- what the controller drives above its layer
  // The story, the sound, the ads and the resolution panel stand above the controller, which
  // drives them through these; the persistent object's builder fills them in. An empty one
  // does nothing, as when its part is missing.
  struct Hooks {
    // Finds the sound manager, the tutorial and the ads, and starts the tutorial.
    std::function<void(GameController&)> companions;
    // Puts page `page`'s texts on the tutorial panel.
    std::function<void(GameController&, int page)> tutorialPage;
    // The story's own handle on its panel, or null without the story.
    std::function<Ref<GameObject>*(const GameController&)> dialoguePanel, tutorialPanel;
    std::function<void(GameController&)> endingClose;
    std::function<void(GameController&, const char* caption)> endingReviewCaption;
    std::function<void(GameController&, int index)> mapEffect;
    std::function<void(GameController&, int button)> resolutionButton;
    // The review and ad panel closed, the ad retry box shown on it or not.
    std::function<void(GameController&, bool retryShown)> adPanelClosed;
    std::function<void(GameController&)> appResumed;
  };
  Hooks hooks;
  // The battle of the battle scene; null in the hub.
  RunningBattle* BattleInProgress() const;
  // Game time back after a pause: the battle's chosen speed, or normal time in the hub
  // and while a story script holds the battle.
  void GiveTimeBack();
  // Shows page `page` of the tutorial.
  void ShowTutorialPage(int page);
  bool TutorialPanelShown() const;

  // --- levels, rewards, stats and item texts
  int LvCal(int Character) const;
  int NeedExp(int Lv) const;
  int ExpCal(int Lv) const;
  int GetMoneyCal(int Lv) const;
  int SkillDamageCal(int Character, int SkillNo) const;
  float SkillBreakCal(int Character, int SkillNo) const;
  // What a skill's routine adds to stat `EachStatus` at the skill's learned level: its table value,
  // which most routines apply flat, scaled by the level for 神速の刃 and fixed by its routine for 誘爆連鎖.
  int SkillStatusVal(int Character, int SkillNo, int EachStatus) const;
  // The skill points a use of the skill costs now: the table cost less option 9's share.
  int SkillCostCal(int Character, int SkillNo) const;
  int EachStatusCal(int EachStatus, int ItemName, int Lv, int Rank) const;
  int OpStatuCal(int EachStatus, int Lv) const;
  void EquipStatusCal(std::array<int, 7>& equipstatus, int Character);
  std::string StatusName(int EachStatus) const;
  std::string RankNameDecide(int Rank) const;
  Color RankColorChange(int Rank) const;
  float RankMoneyChange(int Rank) const;
  std::string SkillExplainTx(int Character, int SkillNo) const;
  void OpListTxChange(const std::vector<int>& OpList, Text* ChangeText, int Lv) const;
  void SkillOpTxChange(int Name, int SkNo1, int SkNo2, int SkEff1, int SkEff2, Text* ChangeText) const;
  void ItemSort(int SortNo);

  // --- shared values
  int FirstScreenWidth = 0, FirstScreenHeight = 0;
  Ref<SaveJson> SaveJsonScript;
  // The companions above this layer, each read as its own class where that class is known.
  CompanionRef<Companion::SoundPlayer> SoundManagerScript;
  CompanionRef<Companion::TutorialPages> TutorialScript;
  CompanionRef<Companion::AdService> AdmobScript;
  CompanionRef<Companion::DialogueEngine> DialogueScript;
  CompanionRef<Companion::EndingScreen> EndingCreditScript;

  Ref<GameObject> FadeCanvas, ConfigPanel, MusouImage, ReviewButton, ReViewAdRePanel, ReviewBox, AdReBox,
      RewardYesButton, RewardBackButton, GetItemTablePanel, MessagePanel;
  std::array<Ref<GameObject>, 2> SelectButton;
  Ref<Image> FadePanelImage;
  Ref<Text> AdReTx, MessageTx;
  // The shown notice first, then those waiting. When full the newest is dropped: the
  // first notices tell what went wrong, later ones mostly follow from it.
  static constexpr size_t kMessageQueueLimit = 8;
  std::deque<std::string> MessageQueue;

  int FadePanelFade = 0;
  bool FadePanelBlocks = false;
  MaterialRef MTradition;
  float FadeValue = 0.f;
  int NowSceneNo = 0;
  std::array<Color, 4> RankColors{};
  std::array<int, 7> SaEquipStatus{}, MiEquipStatus{};
  std::vector<int> SaEquipOpArray, MiEquipOpArray;
  int OpCount = 20;
  std::vector<std::array<int, 2>> SaEquipSkillOpArray, MiEquipSkillOpArray;
  bool HaveItemScrollReStart = false;
  std::string SaName = "厳士郎", MiName = "天舞音";
  bool PowerUpSliderMove = true;
  float BuyMagni = 80.f, SellMagni = 2.f;
  float SpecialBoxAppearTime = 30.f, SpecialBoxTimeCount = 0.f;
  bool SpecialBoxTimerStart = false;
  int CreateNo = 0, CreateName = 0, CreateLv = 0, CreateRank = 0, CreateSkNo1 = 0, CreateSkEff1 = 0, CreateSkNo2 = 0,
      CreateSkEff2 = 0;
  std::vector<int> CreateOpList;
  int KiwamiBattleNo = -1;
  int EndingReviewNo = 0;
  bool ReviewRequest = false;
  std::vector<SpriteRef> ItemIconSprite;
  // The picture of item kind `kind`; none for a number outside the kinds.
  SpriteRef ItemIcon(int kind) const {
    return kind >= 0 && size_t(kind) < ItemIconSprite.size() ? ItemIconSprite[size_t(kind)] : SpriteRef();
  }

  // Addresses of the store page and the privacy policy (configuration values).
  // Until the game has a listing of its own both stay on reserved example
  // domains, which can never lead a player to someone else's page.
  std::string StorePageUrl = "https://example.com/kagura";
  std::string PrivacyPolicyUrl = "https://kagura-game.example/privacy-policy.html";

 private:
  Routine SceneChange(int SceneNo);
  // The fade panel takes taps while it covers anything, or while it is told to block.
  void FadePanelTakesTaps();
  Routine EndingRest();
  Routine FadeAppearAndVanishRoutine();
  Routine ReviewRoutine();
  GameObject* OverlayPanel(const char* name) const;
  // Shows or hides the overlay panel `name`, finding it again into `slot` once it is gone.
  void OverlayPanelAppearOrVanish(Ref<GameObject>* slot, const char* name, bool appear);
  void PlayHubEffect(int index);
  // The hero's equipped item in a slot, or nullptr for an empty or stale slot.
  const struct GetItemData* SlotItem(int slot) const;
  SaveJson* save() const;
};

}  // namespace kagura
