// The hub's interface objects, looked up by their paths under the panels they
// belong to, once when the hub opens.
#include "hub/MapController.h"
#include "hub/Scroll.h"
#include "platform/Lookup.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

namespace {

// Every label of that name below the root (a counter shown on several panels).
void CollectLabels(GameObject* o, std::string_view name, std::vector<Ref<Text>>& out) {
  // A null root adds nothing and leaves the list as it was.
  if (!o) return;
  for (auto& child : o->children()) {
    // A child that bears the name but has no Text is skipped, though the search still goes on
    // below it.
    if (child->name == name)
      if (auto* t = child->GetComponent<Text>()) out.push_back(RefTo(t));
    // The descent doesn't depend on the match above, so a label nested under another of the same
    // name is collected too.
    CollectLabels(child.get(), name, out);
  }
}

// Resolves the box first and then everything else relative to its Fields child, so the selected
// and the worn item's boxes can share these names as long as both keep the same layout.
ItemDataBoxUi ItemBoxAt(const Lookup& panel, std::string_view path) {
  const Lookup box = panel.Below(path);
  const Lookup f = box.Below("Fields");
  ItemDataBoxUi ui;
  ui.Box = HandleOf(box.root());
  ui.Fields = HandleOf(f.root());
  ui.SaMark = f.Handle("SaMark");
  ui.MiMark = f.Handle("MiMark");
  ui.Icon = f.Get<Image>("Icon");
  ui.RankTx = f.Get<Text>("RankTx");
  ui.LvTx = f.Get<Text>("LvTx");
  ui.NameTx = f.Get<Text>("NameTx");
  ui.HpTx = f.Get<Text>("HpTx");
  ui.AtkTx = f.Get<Text>("AtkTx");
  ui.DefTx = f.Get<Text>("DefTx");
  ui.SpdTx = f.Get<Text>("SpdTx");
  ui.OpTx = f.Get<Text>("OpTx");
  return ui;
}

// Works like ItemBoxAt, for three boxes: two on the item box panel and the skill tree's own. A
// field renamed in one of them has to be renamed in all three.
SkillDataBoxUi SkillBoxAt(const Lookup& panel, std::string_view path) {
  const Lookup box = panel.Below(path);
  const Lookup f = box.Below("Fields");
  SkillDataBoxUi ui;
  ui.Box = HandleOf(box.root());
  ui.Fields = HandleOf(f.root());
  ui.NameTx = f.Get<Text>("NameTx");
  ui.LvTx = f.Get<Text>("LvTx");
  ui.DamageTx = f.Get<Text>("DamageTx");
  ui.BreakTx = f.Get<Text>("BreakTx");
  ui.CostTx = f.Get<Text>("CostTx");
  ui.CoolTx = f.Get<Text>("CoolTx");
  ui.ExplainTx = f.Get<Text>("ExplainTx");
  return ui;
}

// The builder of a list's entries, on the content under the list's view; its number says what it builds.
Ref<Scroll> ListAt(const Lookup& panel, const std::string& view, int number) {
  // Callers name only the view: "ItemBox/ItemScrollView" becomes
  // "ItemBox/ItemScrollView/Viewport/Content", the object that carries the Scroll.
  const std::string path = view + "/Viewport/Content";
  Ref<Scroll> list = panel.Get<Scroll>(path);
  // A list with the wrong number is reported but still returned; the number is compared only when
  // a Scroll was found at the path.
  if (auto s = list.lock(); s && s->ScrollNo != number) panel.Miss(path, "builds another list");
  return list;
}

}  // namespace

// Narrows the search step by step: the hub's root first, then a Lookup for each panel, handed to
// the helper that fills that panel's fields. Paths in the helpers are therefore relative to their
// panel, and moving an object in the scene means changing its path here.
void MapController::LookUpUi() {
  GameObject* canvas = world().FindWithTag("Canvas");
  // Without a canvas the Lookup is built on a null root, so the canvas is never dereferenced when
  // it is missing.
  const Lookup hub(canvas ? canvas->Find("ResolutionChangePanelObj") : nullptr, "hub");
  // 1. The panels, by the table.
  for (const HubPanel& panel : kHubPanels) this->*panel.slot = hub.Handle(panel.name);
  // 2. The main interface.
  UpUiBox = hub.Handle("UpUiBox");
  DownUiBox = hub.Handle("DownUiBox");
  PowerUpSliderObj = hub.Handle("PowerUpSlider");
  ExBattleButton = hub.Handle("DownUiBox/ExBattleButton");
  RedTresureBoxButton = hub.Handle("UpUiBox/RedTresureBoxButton");
  SpecialBoxButton = hub.Handle("UpUiBox/SpecialBoxButton");
  PanelShade = hub.Handle("PanelShade");
  HaveCountTx = hub.Get<Text>("DownUiBox/HaveCountBox/HaveCountTx");
  BoxCountTx = hub.Get<Text>("UpUiBox/RedTresureBoxButton/BoxCountTx");
  NowDayTx = hub.Get<Text>("NowDayTx");
  NoticeBox = hub.Handle("NoticeBox");
  NoticeTx = hub.Get<Text>("NoticeBox/NoticeTx");
  // CollectLabels appends, while the other fields here are simply assigned; without clearing, a
  // second run would list each label twice.
  MoneyTx.clear();
  MagaTx.clear();
  CollectLabels(hub.root(), "MoneyTx", MoneyTx);
  CollectLabels(hub.root(), "MagaTx", MagaTx);
  LookUpItemBoxUi(hub.Below(hubpanel::kItemBox));
  LookUpShopUi(hub.Below(hubpanel::kShop));
  LookUpEquipUi(hub.Below(hubpanel::kEquip));
  LookUpSkillUi(hub.Below(hubpanel::kSkill));
  BattleDayTx = hub.Below(hubpanel::kBattle).Get<Text>("BattleBox/BattleDayTx");
  // Takes the whole hub, not one panel, because its fields are spread over four panels.
  LookUpRewardUi(hub);
}

void MapController::LookUpItemBoxUi(const Lookup& box) {
  ItemBoxFrame = box.Handle("ItemBoxFrame");
  ItemBox = box.Handle("ItemBox");
  SkillBox = box.Handle("SkillBox");
  EquipSelectDataBox = box.Handle("EquipSelectDataBox");
  SkillNowDataBox = box.Handle("SkillNowDataBox");
  SkillSelectDataBox = box.Handle("SkillSelectDataBox");
  EquipNowDataBox = box.Handle("EquipNowDataBox");
  // The shop's and the slot's buttons lie in the selected item's box.
  const Lookup op = box.Below("EquipSelectDataBox/Fields/OpTx");
  // These three hang under the OpTx label itself, so they are out of sight whenever that label's
  // object or the box around it is inactive.
  BuyButtonObj = op.Handle("BuyButton");
  SellButtonObj = op.Handle("SellButton");
  EquipButtonObj = op.Handle("EquipButton");
  // Unlike the item's buttons, this one lies directly in the skill's box, outside Fields.
  EquipSkillButtonObj = box.Handle("SkillSelectDataBox/EquipSkillButton");
  // The same boxes are reached in two ways: by the plain handles above and by the Box member of
  // these structures. Both name one object, so a change through either shows in the other.
  SelectItemUi = ItemBoxAt(box, "EquipSelectDataBox");
  NowItemUi = ItemBoxAt(box, "EquipNowDataBox");
  NowSkillUi = SkillBoxAt(box, "SkillNowDataBox");
  SelectSkillUi = SkillBoxAt(box, "SkillSelectDataBox");
  HaveItemScroll = ListAt(box, "ItemBox/ItemScrollView", Scroll::kHaveItem);
  HaveSkillScroll = ListAt(box, "SkillBox/SkillScrollView", Scroll::kHaveSkill);
}

void MapController::LookUpShopUi(const Lookup& shop) {
  BuyBox = shop.Handle("BuyBox");
  // Here BuyBox is itself the view, so its content is at "BuyBox/Viewport/Content".
  BuyItemScroll = ListAt(shop, "BuyBox", Scroll::kBuyItem);
  MigiWaku = shop.Handle("MigiWaku");
  PriceTx = shop.Get<Text>("MigiWaku/PriceTx");
  // The order fixes the tab numbers: 0 buying, 1 selling, 2 selling by selection. ShopTabs' size
  // bounds the loop, so it must not exceed the names listed here.
  const char* tabs[] = {"BuyTab/On", "SellTab/On", "SelectSellTab/On"};
  for (size_t i = 0; i < ShopTabs.size(); ++i) ShopTabs[i] = shop.Handle(tabs[i]);
  // Selling by selection.
  const Lookup sel = shop.Below("SelectSellPanel");
  SelectSellPanel = HandleOf(sel.root());
  SelectSellLvScroll = sel.Handle("SelectSellLvScroll");
  SelectSellRankScroll = sel.Handle("SelectSellRankScroll");
  // The list sits inside the scroll object whose handle was taken above: one serves to show or
  // hide it, the other to build its entries.
  SelectSellLvList = ListAt(sel, "SelectSellLvScroll/LvList", Scroll::kSelectSellLv);
  SelectSellRankList = ListAt(sel, "SelectSellRankScroll/RankList", Scroll::kSelectSellRank);
  SelectSellLvTx = sel.Get<Text>("SelectSellLvButton/SelectSellLvTx");
  SelectSellRankTx = sel.Get<Text>("SelectSellRankButton/SelectSellRankTx");
  SelectSellAskBox = sel.Handle("SelectSellAskBox");
  SelectSellAskTx = sel.Get<Text>("SelectSellAskBox/SelectSellAskTx");
}

void MapController::LookUpEquipUi(const Lookup& equip) {
  SaEquipBox = equip.Handle("SaEquipBox");
  MiEquipBox = equip.Handle("MiEquipBox");
  EquipSaButton = equip.Handle("EquipSaButton");
  EquipMiButton = equip.Handle("EquipMiButton");
  SaStatusTx = equip.Get<Text>("SaEquipBox/StatusBox/StatusTx");
  MiStatusTx = equip.Get<Text>("MiEquipBox/StatusBox/StatusTx");
}

void MapController::LookUpSkillUi(const Lookup& skill) {
  SaSkillTree = skill.Handle("SaSkillTree");
  MiSkillTree = skill.Handle("MiSkillTree");
  SkillDataBox = skill.Handle("SkillDataBox");
  SkillLvUpButtonObj = skill.Handle("SkillDataBox/SkillLvUpButton");
  SkillLvUpTx = skill.Get<Text>("SkillDataBox/SkillLvUpButton/Text");
  SkillResetButtonObj = skill.Handle("SkillResetButton");
  SkillResetPanel = skill.Handle("SkillResetPanel");
  SkillResetTx = skill.Get<Text>("SkillResetPanel/SkillResetTx");
  SkillPointTx = skill.Get<Text>("SkillPointTx");
  // Kept as an object, not as a Text, so this field serves to show or hide the hint, not to
  // rewrite it.
  SkillHintTx = skill.Handle("SkillHintTx");
  TreeSkillUi = SkillBoxAt(skill, "SkillDataBox");
}

void MapController::LookUpRewardUi(const Lookup& hub) {
  // Rebirth.
  const Lookup ribirth = hub.Below(hubpanel::kRibirth);
  RibirthResultBox = ribirth.Handle("RibirthResultBox");
  AdDoubleButton = ribirth.Handle("RibirthResultBox/ResultFrame/AdDoubleButton");
  RibirthResultTx = ribirth.Get<Text>("RibirthResultBox/ResultFrame/RibirthResultTx");
  RibirthBenefitUpBox = ribirth.Handle("RibirthBenefitUpBox");
  RibirthScroll = ListAt(ribirth, "RibirthBenefitUpBox/RibirthList", Scroll::kRibirthContents);
  RibirthDaySelectBox = ribirth.Handle("RibirthDaySelectBox");
  // This box and RibirthDayDecideBox share the parent RibirthDaySelectBox and take turns: choosing
  // a day hides the first and shows the second, and answering no swaps them back.
  RibirthDayScrollBox = ribirth.Handle("RibirthDaySelectBox/RibirthDayScrollBox");
  SelectRibirthDayScroll =
      ListAt(ribirth, "RibirthDaySelectBox/RibirthDayScrollBox/RibirthDayList", Scroll::kSelectRibirthDay);
  RibirthDayDecideBox = ribirth.Handle("RibirthDaySelectBox/RibirthDayDecideBox");
  DaySelectTx = ribirth.Get<Text>("RibirthDaySelectBox/RibirthDayDecideBox/DaySelectTx");
  // RibirthPanelOpen shows it only while the party is not wiped out.
  RibirthBackButton = ribirth.Handle("BackButton");
  // Offerings: the hub's own row has no maximum.
  const Lookup rei = hub.Below(hubpanel::kRei);
  for (int n = 0; n < kReiRows; ++n) {
    const Lookup row = rei.Below("ReiBox/Content" + std::to_string(n));
    // The last row gets empty references for its maximum and its magatama price. ReiTxInsert stops
    // before those two labels from row 4 on, so kReiRows - 1 and kColourRows in the offerings'
    // code must stay equal.
    const bool capped = n < kReiRows - 1;
    // The values are matched to ReiRowUi's members by position, so reordering the members there
    // would silently swap labels.
    ReiRows[size_t(n)] = {row.Get<Text>("IncriseVal"), capped ? row.Get<Text>("MaxVal") : Ref<Text>{},
                          row.Get<Text>("IncriseUpButton/Money"),
                          capped ? row.Get<Text>("MaxUpButton/Magatama") : Ref<Text>{}};
  }
  // Red treasure.
  const Lookup red = hub.Below(hubpanel::kRedTresureBox);
  // The index is the offer's number: SelectButton0 to SelectButton2 show what RedTresureRandomNo
  // and RedTresureRackyNo hold at 0 to 2.
  for (int i = 0; i < 3; ++i) {
    const Lookup b = red.Below("SelectButton" + std::to_string(i));
    SelectButtonImage[size_t(i)] = b.Get<Image>("Image");
    SelectButtonTx[size_t(i)] = b.Get<Text>("StatusUpTx");
  }
  RedTresureAdButton = red.Handle("RedTresureAdButton");
  // Extreme battles.
  const Lookup kiwami = hub.Below(hubpanel::kKiwamiBattle);
  KiwamiSelectList = kiwami.Handle("KiwamiSelectList");
  KiwamiDecideBox = kiwami.Handle("KiwamiDecideBox");
  KiwamiBattleSelectTx = kiwami.Get<Text>("KiwamiDecideBox/KiwamiBattleSelectTx");
}

}  // namespace kagura
