// The hub's interface objects, looked up by name once when the hub opens.
#include "hub/MapController.h"
#include "hub/Scroll.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

Ref<GameObject> Obj(GameObject* root, std::string_view name) {
  GameObject* o = root ? root->FindDescendant(name) : nullptr;
  return o ? o->handle() : Ref<GameObject>();
}

template <class T>
Ref<T> Comp(GameObject* root, std::string_view name) {
  return root ? root->FindDescendantComponent<T>(name) : Ref<T>();
}

// Every label of that name below the root (a counter shown on several panels).
void CollectLabels(GameObject* o, std::string_view name, std::vector<Ref<Text>>& out) {
  if (!o) return;
  for (auto& child : o->children()) {
    if (child->name == name)
      if (auto* t = child->GetComponent<Text>()) out.push_back(RefTo(t));
    CollectLabels(child.get(), name, out);
  }
}

ItemDataBoxUi ItemBoxAt(GameObject* root, std::string_view box) {
  ItemDataBoxUi ui;
  GameObject* b = root ? root->FindDescendant(box) : nullptr;
  ui.Box = b ? b->handle() : Ref<GameObject>();
  ui.Fields = Obj(b, "Fields");
  ui.SaMark = Obj(b, "SaMark");
  ui.MiMark = Obj(b, "MiMark");
  ui.Icon = Comp<Image>(b, "Icon");
  ui.RankTx = Comp<Text>(b, "RankTx");
  ui.LvTx = Comp<Text>(b, "LvTx");
  ui.NameTx = Comp<Text>(b, "NameTx");
  ui.HpTx = Comp<Text>(b, "HpTx");
  ui.AtkTx = Comp<Text>(b, "AtkTx");
  ui.DefTx = Comp<Text>(b, "DefTx");
  ui.SpdTx = Comp<Text>(b, "SpdTx");
  ui.OpTx = Comp<Text>(b, "OpTx");
  return ui;
}

SkillDataBoxUi SkillBoxAt(GameObject* root, std::string_view box) {
  SkillDataBoxUi ui;
  GameObject* b = root ? root->FindDescendant(box) : nullptr;
  ui.Box = b ? b->handle() : Ref<GameObject>();
  ui.Fields = Obj(b, "Fields");
  ui.NameTx = Comp<Text>(b, "NameTx");
  ui.LvTx = Comp<Text>(b, "LvTx");
  ui.DamageTx = Comp<Text>(b, "DamageTx");
  ui.BreakTx = Comp<Text>(b, "BreakTx");
  ui.CostTx = Comp<Text>(b, "CostTx");
  ui.CoolTx = Comp<Text>(b, "CoolTx");
  ui.ExplainTx = Comp<Text>(b, "ExplainTx");
  return ui;
}

}  // namespace

void MapController::LookUpUi() {
  GameObject* canvas = world().FindWithTag("Canvas");
  GameObject* root = canvas ? canvas->Find("ResolutionChangePanelObj") : nullptr;
  // The main interface.
  UpUiBox = Obj(root, "UpUiBox");
  DownUiBox = Obj(root, "DownUiBox");
  PowerUpSliderObj = Obj(root, "PowerUpSlider");
  ExBattleButton = Obj(root, "ExBattleButton");
  RedTresureBoxButton = Obj(root, "RedTresureBoxButton");
  SpecialBoxButton = Obj(root, "SpecialBoxButton");
  PanelShade = Obj(root, "PanelShade");
  ItemBoxFrame = Obj(root, "ItemBoxFrame");
  HaveCountTx = Comp<Text>(root, "HaveCountTx");
  BoxCountTx = Comp<Text>(root, "BoxCountTx");
  BattleDayTx = Comp<Text>(root, "BattleDayTx");
  NowDayTx = Comp<Text>(root, "NowDayTx");
  NoticeBox = Obj(root, "NoticeBox");
  NoticeTx = Comp<Text>(root, "NoticeTx");
  MoneyTx.clear();
  MagaTx.clear();
  CollectLabels(root, "MoneyTx", MoneyTx);
  CollectLabels(root, "MagaTx", MagaTx);
  // The panels and the item box's views.
  for (const HubPanel& panel : kHubPanels) this->*panel.slot = Obj(root, panel.name);
  ItemBox = Obj(root, "ItemBox");
  SkillBox = Obj(root, "SkillBox");
  EquipSelectDataBox = Obj(root, "EquipSelectDataBox");
  SkillNowDataBox = Obj(root, "SkillNowDataBox");
  SkillSelectDataBox = Obj(root, "SkillSelectDataBox");
  EquipNowDataBox = Obj(root, "EquipNowDataBox");
  // Shop and selling.
  BuyBox = Obj(root, "BuyBox");
  MigiWaku = Obj(root, "MigiWaku");
  SelectSellPanel = Obj(root, "SelectSellPanel");
  SelectSellLvScroll = Obj(root, "SelectSellLvScroll");
  SelectSellRankScroll = Obj(root, "SelectSellRankScroll");
  BuyButtonObj = Obj(root, "BuyButton");
  SellButtonObj = Obj(root, "SellButton");
  EquipButtonObj = Obj(root, "EquipButton");
  PriceTx = Comp<Text>(root, "PriceTx");
  SelectSellLvTx = Comp<Text>(root, "SelectSellLvTx");
  SelectSellRankTx = Comp<Text>(root, "SelectSellRankTx");
  SelectSellAskBox = Obj(root, "SelectSellAskBox");
  SelectSellAskTx = Comp<Text>(root, "SelectSellAskTx");
  const char* tabs[] = {"BuyTab", "SellTab", "SelectSellTab"};
  for (size_t i = 0; i < ShopTabs.size(); ++i) {
    GameObject* tab = ShopPanel.lock() ? ShopPanel.lock()->FindDescendant(tabs[i]) : nullptr;
    ShopTabs[i] = Obj(tab, "On");
  }
  SelectItemUi = ItemBoxAt(root, "EquipSelectDataBox");
  NowItemUi = ItemBoxAt(root, "EquipNowDataBox");
  // Equipment.
  SaEquipBox = Obj(root, "SaEquipBox");
  MiEquipBox = Obj(root, "MiEquipBox");
  EquipSaButton = Obj(root, "EquipSaButton");
  EquipMiButton = Obj(root, "EquipMiButton");
  SaStatusTx = Comp<Text>(SaEquipBox.lock().get(), "StatusTx");
  MiStatusTx = Comp<Text>(MiEquipBox.lock().get(), "StatusTx");
  // Skills.
  SaSkillTree = Obj(root, "SaSkillTree");
  MiSkillTree = Obj(root, "MiSkillTree");
  SkillDataBox = Obj(root, "SkillDataBox");
  SkillLvUpButtonObj = Obj(root, "SkillLvUpButton");
  SkillLvUpTx = Comp<Text>(SkillLvUpButtonObj.lock().get(), "Text");
  SkillResetButtonObj = Obj(root, "SkillResetButton");
  SkillResetPanel = Obj(root, "SkillResetPanel");
  SkillResetTx = Comp<Text>(root, "SkillResetTx");
  EquipSkillButtonObj = Obj(root, "EquipSkillButton");
  SkillPointTx = Comp<Text>(root, "SkillPointTx");
  SkillHintTx = Obj(root, "SkillHintTx");
  NowSkillUi = SkillBoxAt(root, "SkillNowDataBox");
  SelectSkillUi = SkillBoxAt(root, "SkillSelectDataBox");
  TreeSkillUi = SkillBoxAt(root, "SkillDataBox");
  // The lists, by their numbers.
  std::vector<Scroll*> lists;
  if (root) root->GetComponentsInChildren(lists, true);
  for (Scroll* s : lists) {
    Ref<Scroll>* slot = nullptr;
    switch (s->ScrollNo) {
      case Scroll::kHaveItem:
        slot = &HaveItemScroll;
        break;
      case Scroll::kHaveSkill:
        slot = &HaveSkillScroll;
        break;
      case Scroll::kRibirthContents:
        slot = &RibirthScroll;
        break;
      case Scroll::kSelectSellLv:
        slot = &SelectSellLvList;
        break;
      case Scroll::kSelectSellRank:
        slot = &SelectSellRankList;
        break;
      case Scroll::kBuyItem:
        slot = &BuyItemScroll;
        break;
      case Scroll::kSelectRibirthDay:
        slot = &SelectRibirthDayScroll;
        break;
      default:
        break;
    }
    if (slot) *slot = RefTo(s);
  }
  LookUpRewardUi();
}

}  // namespace kagura
