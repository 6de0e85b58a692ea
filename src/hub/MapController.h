#pragma once
// The hub scene's controller: the screen between battles. It shows money and
// magatama, opens and closes the hub's panels (shop, item box, equipment,
// skills, and the entries of rebirth, offerings, treasure boxes and extreme
// battles), drives the back button, and moves on to the next battle. It keeps
// nothing of its own across visits: everything it shows or changes lives in
// the save record, and all of it is rebuilt when the hub opens.
#include <array>
#include <string>
#include <vector>

#include "core/SaveData.h"
#include "core/SceneLinks.h"
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Sprite.h"

namespace kagura {

class GameController;
class GameObject;
class Image;
class Lookup;
class SaveJson;
class Scroll;
class ScrollRect;
class SkillButtonData;
class SkillItemButtonData;
class SkillTreeButton;
class SoundManager;
class SpecialBox;
class Text;

// The labels of one item view: the selected item, or the item now in a slot.
struct ItemDataBoxUi {
  Ref<GameObject> Box, Fields;  // the fields are hidden until something is shown
  Ref<GameObject> SaMark, MiMark;
  Ref<Image> Icon;
  Ref<Text> RankTx, LvTx, NameTx, HpTx, AtkTx, DefTx, SpdTx, OpTx;
};

// The seven labels of one skill view.
struct SkillDataBoxUi {
  Ref<GameObject> Box, Fields;
  Ref<Text> NameTx, LvTx, DamageTx, BreakTx, CostTx, CoolTx, ExplainTx;
};

// The names of the hub's top-level panels, shared by the scene builder, the controller
// (kHubPanels below) and the bot.
namespace hubpanel {
inline constexpr const char* kRedTresureBox = "RedTresureBoxPanel";
inline constexpr const char* kRibirth = "RibirthPanel";
inline constexpr const char* kKiwamiBattle = "KiwamiBattlePanel";
inline constexpr const char* kBattle = "BattlePanel";
inline constexpr const char* kShop = "ShopPanel";
inline constexpr const char* kEquip = "EquipPanel";
inline constexpr const char* kSkill = "SkillPanel";
inline constexpr const char* kRei = "ReiPanel";
inline constexpr const char* kItemBox = "ItemBoxPanel";
inline constexpr const char* kSpecialBox = "SpecialBoxPanel";
}  // namespace hubpanel

// What the hub's back button closes next.
enum class BackSituation {
  Main = 0,         // the open top-level panel
  SaItemList = 1,   // the owned-item list of one of the samurai's equipment slots
  MiItemList = 2,   // the same for the shrine maiden
  SaSkillList = 3,  // the owned-skill list of one of the samurai's skill slots
  MiSkillList = 4,  // the same for the shrine maiden
  SkillPanel = 5,
};

class MapController : public Component, public HubPurse {
 public:
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // --- panels, counters, battle entry (MapController.cpp)
  void MainUIObjAppearOrVanish(bool appear);
  void UIPanelAllFalse();
  void InItemBoxPanelAllFalse();
  void MoneyTxChange() override;
  void MagatamaTxChange();
  void SetHaveItemCountTx();
  void RedTresureBoxAppearOrVanish();
  void SpecialBoxButtonAppearOrVanish(bool appear);
  void ConfigPanelAppear();
  void BattlePanelAppear();
  void BattleSceneMove();
  void BackButton();
  // Kept for the callers of the first hub: opens the battle panel.
  void BattleButton() { BattlePanelAppear(); }

  // --- shop, selling, item box (MapControllerItems.cpp)
  void ShopPanelAppear();
  void BuyBoxOpen();
  void SellBoxOpen();
  void BuySellEquipWhich(int which);
  void ItemDataVanishOrAppear(bool show);
  void BuyButtonFunk();
  // Stores a copy of offer `TouchNo` of the buy list as a new owned item.
  void BuyFunkSave(SaveJson& save, int TouchNo);
  void SellButtonFunk();
  void SellMoneyAdd(int ItemNo);
  void BuyButtonBlack();
  void EquipButtonBlack();
  void SelectSellPanelAppear();
  void SelectSellLvScrollAppear();
  void SelectSellRankScrollAppear();
  void SelectSellPanelVanish();
  // Asks whether to sell what the limits pick, with the count and the money.
  void SelectSellFunk();
  void SelectSellYesButton();
  void SelectSellAskVanish();
  void ItemSort(int SortNo);
  void ItemBoxPanelAppear();
  // An item entry was pressed: highlight it and show it in the selected-item box.
  void ItemEntryTouched(SkillItemButtonData& entry);

  // --- equipment and skill slots (MapControllerEquip.cpp)
  void EquipPanelAppear();
  void EquipSaButtonPush();
  void EquipMiButtonPush();
  void EquipChangePanelAppearButton(int ButtonNo);
  void EquipChangeButton();
  void EquipColumnChange();
  void EquipStatusDisp();
  void ENowDataBoxChange(int ButtonNo);
  void EquipSkillChangePanelAppearButton(int ButtonNo);
  void EquipSkillChangeButton();
  void EquipSkillColumnChange();
  void ESkillNowDataBoxChange();
  void SKillDataVanishOrAppear(bool show);
  void SkillButtonBlack();
  // An owned-skill entry was tapped.
  void SkillEntryTouched(SkillButtonData& entry);

  // --- skill panel and trees (MapControllerSkill.cpp)
  void SkillPanelAppear();
  void SkillSaButtonPush();
  void SkillMiButtonPush();
  void GetSkillTreeButtonList(GameObject* ButtonBox, std::vector<Ref<SkillTreeButton>>& SkillTreeButtonList);
  void SkillExplainBoxAppear(int Character, int SkillNo);
  void SkillLvUpButton();
  void SKillUpGetMaxEquipWhich(int which);
  void SkillResetPanelAppearOrVanish(bool show);
  void SkillResetButton(int Character);
  void RewardSkillResetFunk();
  // The reset question is open: it answers for the hero it names.
  bool SkillResetAsked() const;

  // --- rebirth (RibirthPanel.cpp)
  // The rebirth panel at its benefit list: the hub's rebirth button (a willing rebirth).
  void RibirthPanelAppear();
  // The wiped-out party's result box over the panel, at hub start.
  void RibirthResultAppear();
  void RibirthResultBoxVanish();
  void RibirthMagaGetDouble();
  void RewardRibirthMagaGetDoubleFunk();
  void RibirthMagatamaUpButton(int ButtonNo);
  void RibirthBenefitUpBoxVanish();
  void RibirthBenefitUpBoxBack();
  // A wake-up day entry was tapped.
  void SelectRibirthDay(int Ribirthday);
  void RibirthDayDecideNoButton();
  void RibirthDayDecideYesButton();
  // The next level's price of a benefit.
  int RibirthCost(int n) const;
  // Why a benefit cannot be raised now: at its top level, or its requirement unmet.
  bool RibirthBenefitClosed(int n) const;
  // What a benefit still waits for ("51日目から"), or nothing when it waits for nothing.
  std::string RibirthRequirement(int n) const;
  long long RibirthNeeded(int n) const;
  // Both heroes' experience after a rebirth with this many starting-level benefit levels.
  int RibirthStartExp(int k) const;
  // The level that experience makes: what the starting-level row shows.
  int RibirthStartLv(int k) const;

  // --- offerings (ReiPanel.cpp)
  void ReiPanelAppear();
  void ReiTxInsert(int ContentNo);
  void ReiIncMoneyButton(int ButtonNo);
  void ReiIncMagatamaButton(int ButtonNo);

  // --- red treasure (RedTresureBox.cpp)
  void RedTresureBoxPanelAppear();
  void RedTresureSelectButtonChange();
  void RedTresureSelectButtonFunk(int ButtonNo);
  void RedTresureAdButtonFunk();
  void RewardRedTresureGetFunk();

  // --- special box and extreme battles (KiwamiBattle.cpp)
  void SpecialBoxPanelAppear();
  void KiwamiBattlePanelAppear();
  void KiwamiBattlePanelVanish();
  void KiwamiBattleBackSelectBox();
  void KiwamiBattleGoBattleScene();

  // --- rules the panels share
  // Buy and sell prices: rank factor × level × the shop's factor, truncated.
  int BuyPrice(int Rank, int Lv) const;
  int SellPrice(int Rank, int Lv) const;
  // The item in any of the eight slots.
  bool IsEquipped(int ItemNo) const;
  // The slot (0-7) that holds the item, or -1.
  int EquippedSlot(int ItemNo) const;
  // Item type that a slot accepts: 0-6, with orbs (3) in slots 3 and 7.
  static int SlotType(int slot);
  // Type of an item kind, or -1 for a kind the table does not have.
  static int ItemType(int ItemName);
  // Learned level of a hero's skill (0 for anything out of range).
  int SkillLevel(int Character, int SkillNo) const;
  // Whether a tree node's skill may be learned or raised now (its prerequisite is learned).
  bool SkillPrerequisiteMet(int Character, int SkillNo) const;
  static bool IsUltimateSkill(int SkillNo);
  // Skill slot arrays of a hero, or nullptr.
  std::vector<int>* EquipSkills(int Character);
  // The colour of an "E" mark for a slot's hero.
  Color EquipMarkColor(int slot) const { return slot < 4 ? SaEquipMarkColor : MiEquipMarkColor; }
  void PlaySE(int index) override;
  // A refused action: the refusal sound and a short notice saying why, for a player who hears nothing.
  void Refuse(const std::string& why);
  void PlayMusic();
  SaveData* record() const override;
  GameController* controller() const;

  // --- working state (none of it is saved)
  bool TouchEnable = true;
  BackSituation BackButtonSituation = BackSituation::Main;
  int SelectCharacter = 0;
  int ItemZenTouchNo = -1;
  int BuyItemZenTouchNo = -1;
  int SkillZenTouchNo = -10;
  int NowTouchEquipTypeNo = -1;
  int BuySellEquipWhichNo = 0;
  bool StatusReCal = false;
  bool SkillListChange = false;
  int RibirthMagaGetVal = 0;
  int EquipChangeNo = 0;
  int EquipSkillChangeNo = 0;
  int LvUpSkillNo = -10;
  int SkillResetChara = 0;
  int SellLv = 0;
  int SellRank = 0;

  Color ButtonNomalColor = Color::Rgb255(89, 89, 89, 255);
  Color ButtonTouchColor = Color::Rgb255(154, 103, 33, 255);
  Color SaNomalButtonColor = Color::Rgb255(43, 79, 156, 255);
  Color SaDarkButtonColor = Color::Rgb255(32, 49, 84, 255);
  Color MiNomalButtonColor = Color::Rgb255(219, 68, 67, 255);
  Color MiDarkButtonColor = Color::Rgb255(115, 37, 36, 255);
  Color SkillNameDarkColor = Color::Rgb255(137, 137, 137, 255);
  Color SaEquipMarkColor = Color::Rgb255(81, 132, 255, 255);
  Color MiEquipMarkColor = Color::Rgb255(182, 59, 33, 255);
  static constexpr int kItemLimit = 200;

  // Red treasure offers: the stat-up row and the luck multiplier of each.
  std::array<int, 3> RedTresureRandomNo{}, RedTresureRackyNo{};
  static constexpr int kRibirthBenefits = 13, kReiRows = 5;

  // --- companions
  Ref<GameController> GameControllerScript;
  Ref<SaveJson> SaveJsonScript;
  Ref<SoundManager> SoundManagerScript;
  std::vector<SpriteRef> RibirthIconSprite, RedTresureIconSprite;

  // --- the interface, looked up once at start (MapControllerUi.cpp)
  Ref<GameObject> UpUiBox, DownUiBox, PowerUpSliderObj, ExBattleButton, RedTresureBoxButton, SpecialBoxButton;
  // Shade behind every open panel (shown by the controller, not by the panels).
  Ref<GameObject> PanelShade, ItemBoxFrame;
  Ref<Text> HaveCountTx, BoxCountTx, BattleDayTx, NowDayTx;
  // The notice of a refusal, over every panel for a moment.
  Ref<GameObject> NoticeBox;
  Ref<Text> NoticeTx;
  Ref<GameObject> RedTresureBoxPanel, RibirthPanel, KiwamiBattlePanel, BattlePanel, ShopPanel, EquipPanel, SkillPanel,
      ReiPanel, ItemBoxPanel, SpecialBoxPanel;
  Ref<GameObject> ItemBox, SkillBox, EquipSelectDataBox, SkillNowDataBox, SkillSelectDataBox, EquipNowDataBox;
  std::vector<Ref<Text>> MoneyTx, MagaTx;
  // Shop.
  Ref<GameObject> BuyBox, MigiWaku, SelectSellPanel, SelectSellLvScroll, SelectSellRankScroll;
  Ref<GameObject> BuyButtonObj, SellButtonObj, EquipButtonObj;
  Ref<Text> PriceTx, SelectSellLvTx, SelectSellRankTx, SelectSellAskTx;
  Ref<GameObject> SelectSellAskBox;
  // The faces of the buy, sell and selection-selling tabs shown while their mode is on.
  std::array<Ref<GameObject>, 3> ShopTabs{};
  ItemDataBoxUi SelectItemUi, NowItemUi;
  // Equipment.
  Ref<GameObject> SaEquipBox, MiEquipBox, EquipSaButton, EquipMiButton;
  Ref<Text> SaStatusTx, MiStatusTx;
  // Skills.
  Ref<GameObject> SaSkillTree, MiSkillTree, SkillDataBox, SkillLvUpButtonObj, SkillResetButtonObj, SkillResetPanel,
      EquipSkillButtonObj;
  Ref<Text> SkillPointTx, SkillLvUpTx, SkillResetTx;
  Ref<GameObject> SkillHintTx;
  SkillDataBoxUi NowSkillUi, SelectSkillUi, TreeSkillUi;
  // Rebirth.
  Ref<GameObject> RibirthResultBox, AdDoubleButton, RibirthBenefitUpBox, RibirthDaySelectBox, RibirthDayScrollBox,
      RibirthDayDecideBox, RibirthBackButton;
  Ref<Text> RibirthResultTx, DaySelectTx;
  std::array<Ref<Text>, kRibirthBenefits> RiNowValTxArrow{}, RiUpValTxArrow{}, RiMagaValTxArrow{};
  // Offerings: each row's increase, maximum, money price and magatama price.
  struct ReiRowUi {
    Ref<Text> IncriseVal, MaxVal, Money, Magatama;
  };
  std::array<ReiRowUi, kReiRows> ReiRows{};
  // Red treasure.
  std::array<Ref<Image>, 3> SelectButtonImage{};
  std::array<Ref<Text>, 3> SelectButtonTx{};
  Ref<GameObject> RedTresureAdButton, RedTresureBackButton;
  // Extreme battles.
  Ref<GameObject> KiwamiSelectList, KiwamiDecideBox;
  Ref<Text> KiwamiBattleSelectTx;
  // The list builders, by their list number.
  Ref<Scroll> HaveItemScroll, HaveSkillScroll, RibirthScroll, SelectSellLvList, SelectSellRankList, BuyItemScroll,
      SelectRibirthDayScroll;

  // --- list entries
  std::vector<Ref<SkillItemButtonData>> SkillItemButtonDataList;  // owned items, in record order
  std::vector<Ref<SkillItemButtonData>> BuyItemButtonDataList;    // the eight shop offers
  std::vector<Ref<SkillButtonData>> SkillButtonDataList;
  Ref<GameObject> NoneCharacterObjSkill;
  std::vector<Ref<SkillTreeButton>> SaSkillTreeButtonList, MiSkillTreeButtonList;

 private:
  // A single-precision value truncated toward zero, saturating instead of overflowing.
  static int Truncate(float v);
  // Scene start, after the first-launch branch.
  void SetUpHub();
  void LookUpUi();
  void LookUpItemBoxUi(const Lookup& box);
  void LookUpShopUi(const Lookup& shop);
  void LookUpEquipUi(const Lookup& equip);
  void LookUpSkillUi(const Lookup& skill);
  void BuildPanelContents();
  void TriggerSitting();
  void SpecialBoxTimerStep();
  void KeyboardStep();
  bool BackOneStep();
  bool HubTakesInput() const;
  ScrollRect* OpenList() const;
  bool AnyPanelOpen() const;
  // Every panel closed and the back button at rest, before another panel opens.
  void CloseAllPanels();
  void ShowTutorial(int page);
  void ShowTutorialOnce(int page);
  bool OverItemLimit() const;
  void RefuseOverItemLimit();

  // Rebirth, offerings, red treasure and the special box.
  void LookUpRewardUi(const Lookup& hub);
  void RibirthPanelOpen();
  // True while the back button must leave the rebirth panel open.
  bool RibirthBackIgnored();
  // NowDay when a willing rebirth was opened, restored if it is left unconfirmed (-1: none).
  int ribirthDayBefore_ = -1;
  // A red box opened whose prize is not taken yet: it is spent only when it is.
  bool redBoxDrawn_ = false;
  // Seconds of real time the notice stays; the owned-item count last written.
  float noticeSeconds_ = 0.f;
  size_t itemCountShown_ = 0;
  void NoticeStep();
  // What a save must not write yet: the wake day and the red box above.
  void UndoUnconfirmed(SaveData& d) const;
  void RedTresureBoxPanelBack();
  void RedTresureBoxCountTx();
  void RedTresureAddFunk(int row, int amount);
  SpecialBox* SpecialBoxOfHub() const;
  // Items.
  void RebuildOwnedListIfStale();
  void ShowOwnedEntries(int type);
  void ScrollOwnedListToTop();
  void ListToTop(const Ref<GameObject>& view);
  SkillItemButtonData* OwnedEntry(int ItemNo) const;
  SkillItemButtonData* Offer(int index) const;
  void WriteItemBox(const ItemDataBoxUi& ui, const GetItemData* item);
  void AddMoney(int amount);
  bool SelectSellTest(const GetItemData& item) const;
  void ShopTabsShow();
  // Equipment.
  void WriteSkillBox(const SkillDataBoxUi& ui, int Character, int SkillNo);
  void RefreshEquipStatus();
  void ShowEquipBoxes(bool show);
  void ReturnToEquipBox(int Character);
  SkillButtonData* SkillEntry(int Character, int SkillNo) const;
  // Skills.
  SkillTreeButton* TreeNode(int Character, int SkillNo) const;
  void SkillTreeShow(int Character);
  void WriteSkillPoint();
  void WriteTreeSkillBox(int Character, int SkillNo);
  // Whether the tree shows the skill at all: an ultimate skill still hidden shows nothing.
  bool SkillShownInTree(int Character, int SkillNo) const;
};

// One top-level panel of the hub: its name (the scene builder names it so), where the
// controller keeps it, where its own "BackButton" comes when backing out of the hub, and
// whether closing every panel closes it (the special box counts as open, but only its own
// buttons close it). The table is in the order closing runs; the back order puts the item
// box, which opens over the shop, the equipment and the skills, before them.
struct HubPanel {
  const char* name;
  Ref<GameObject> MapController::* slot;
  int backOrder;  // kNoBackButton: the panel's own buttons close it
  bool closedByCloseAll;
  static constexpr int kNoBackButton = -1;
};
inline constexpr HubPanel kHubPanels[] = {
    {hubpanel::kRedTresureBox, &MapController::RedTresureBoxPanel, HubPanel::kNoBackButton, true},
    {hubpanel::kRibirth, &MapController::RibirthPanel, 6, true},
    {hubpanel::kKiwamiBattle, &MapController::KiwamiBattlePanel, 5, true},
    {hubpanel::kBattle, &MapController::BattlePanel, HubPanel::kNoBackButton, true},
    {hubpanel::kShop, &MapController::ShopPanel, 1, true},
    {hubpanel::kEquip, &MapController::EquipPanel, 2, true},
    {hubpanel::kSkill, &MapController::SkillPanel, 3, true},
    {hubpanel::kRei, &MapController::ReiPanel, 4, true},
    {hubpanel::kItemBox, &MapController::ItemBoxPanel, 0, true},
    {hubpanel::kSpecialBox, &MapController::SpecialBoxPanel, HubPanel::kNoBackButton, false},
};

}  // namespace kagura
