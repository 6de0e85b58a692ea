// The hub's panels: the item box with its views, the shop with selling by
// selection, the equipment, the skills and the battle question; the reward
// panels come from their own file.
#include "content/HubSceneKit.h"
#include "content/HubSceneRewards.h"
#include "hub/Scroll.h"
#include "hub/SkillTreeButton.h"

namespace kagura::hubscene {

using namespace ui;

namespace {

// Lays out an item box for a width of 505. What belongs to the item sits under one "Fields"
// object, apart from the title, so it can be hidden as a whole while the heading stays. The empty
// texts and the picture without a sprite are slots that are reached by their names;
// BuildItemBoxPanel itself looks up "Fields/OpTx", so a renamed slot has to be renamed there too.
void ItemFields(World& w, GameObject* box, const std::string& title) {
  Tx(w, box, "TitleTx", title, 30, 20, 8, 300, 50, TextAnchor::MiddleLeft, kGold);
  auto* f = Area(w, box, "Fields", 0, 0, 505, kDataH);
  Picture(w, f, "Icon", nullptr, 20, 62, 110);
  Picture(w, f, "SaMark", Badge("侍", kSamuraiBlue), 390, 10, 48);
  Picture(w, f, "MiMark", Badge("巫", kMaidenRed), 444, 10, 48);
  Tx(w, f, "RankTx", "", 40, 146, 62, 150, 56);
  Tx(w, f, "LvTx", "", 36, 300, 62, 190, 56);
  Tx(w, f, "NameTx", "", 36, 146, 118, 350, 56);
  const char* stats[] = {"HpTx", "AtkTx", "DefTx", "SpdTx"};
  // The remainder picks the column and the quotient the row: SpdTx, number 3, lands at x 264, y
  // 236. The second row ends at 284, just above OpTx at 292, so a fifth stat would run into that
  // text.
  for (int i = 0; i < 4; ++i)
    Tx(w, f, stats[i], "", 32, 24.f + 240.f * float(i % 2), 186.f + 50.f * float(i / 2), 230, 48);
  Tx(w, f, "OpTx", "", 26, 20, 292, 470, 250, TextAnchor::UpperLeft);
}

// The two item boxes differ in name, title and x alone, so the selected item and the one in the
// slot can be compared line by line.
GameObject* ItemDataBox(World& w, GameObject* parent, const std::string& name, const std::string& title, float x) {
  auto* box = Panel(w, parent, name, x, kDataY, 505, kDataH);
  ItemFields(w, box, title);
  return box;
}

// Serves both the 505-wide boxes of the item box panel and the 1032-wide one of the skill panel,
// with the same names in each, so one routine can fill either.
void SkillFields(World& w, GameObject* box, const std::string& title, float width) {
  // The wide form puts cost and cooldown in a second column at x 340, and the explanation moves up
  // from 316 to 226. At 1032 the explanation is 732 wide and ends at 752, which leaves room for
  // the level-up button at 760. The narrow form stacks the four figures and ends its explanation
  // at 516, above the equip button at 540.
  const bool wide = width > 600;
  Tx(w, box, "TitleTx", title, 30, 20, 8, 400, 50, TextAnchor::MiddleLeft, kGold);
  auto* f = Area(w, box, "Fields", 0, 0, width, kDataH);
  Tx(w, f, "NameTx", "", 40, 20, 60, width - 180, 60, TextAnchor::MiddleLeft, kGold);
  Tx(w, f, "LvTx", "", 36, width - 170, 60, 150, 60, TextAnchor::MiddleRight);
  Tx(w, f, "DamageTx", "", 30, 20, 126, 300, 44);
  Tx(w, f, "BreakTx", "", 30, 20, 172, 300, 44);
  Tx(w, f, "CostTx", "", 30, wide ? 340.f : 20.f, wide ? 126.f : 218.f, 300, 44);
  Tx(w, f, "CoolTx", "", 30, wide ? 340.f : 20.f, wide ? 172.f : 264.f, 300, 44);
  Tx(w, f, "ExplainTx", "", 28, 20, wide ? 226.f : 316.f, wide ? width - 300 : width - 40, 200, TextAnchor::UpperLeft);
}

// Common base of the shop, equipment and skill panels. The frame is built first so that what
// callers add is drawn over it, and the panel starts hidden. The object itself is stretched over
// the parent, so children are placed in screen units and not from the frame's corner.
GameObject* TopPanel(World& w, GameObject* root, const std::string& name, const Map& map) {
  auto* panel = Stretched(w, root, name);
  Panel(w, panel, "Frame", 12, kPanelY, 1056, 1912 - kPanelY, kOpaquePanel);
  Btn(w, panel, "BackButton", "戻る", 24, kBackY, 310, 110, Call(map, &MapController::BackButton), kQuiet);
  panel->SetActive(false);
  return panel;
}

// Built inside the shop, so it hides along with it. Its children count from this panel's own
// corner at (12, kPanelY), unlike those of the stretched panels. The order matters: rows and
// buttons first, then the two pick lists that open over them, and the question last, above
// everything else here.
void BuildSelectSellPanel(World& w, GameObject* shop, const Map& map) {
  auto* sel = Panel(w, shop, "SelectSellPanel", 12, kPanelY, 1056, 1912 - kPanelY, kOpaquePanel);
  Tx(w, sel, "TitleTx", "まとめて売る", 52, 40, 30, 900, 90, TextAnchor::MiddleLeft, kGold);
  Tx(w, sel, "ExplainTx",
     "選んだレベルより低く、選んだランク以下の装備を\nまとめて売ります。\nロック中の装備と装備中のものは売りません。",
     32, 40, 130, 980, 200, TextAnchor::UpperLeft);
  // These arrays are parallel: index 0 is the level limit and index 1 the rank limit. An entry
  // moved in one has to move in the others, or a button would open the wrong list.
  const float rows[] = {360, 520};
  const char* captions[] = {"レベル", "ランク"};
  const char* buttons[] = {"SelectSellLvButton", "SelectSellRankButton"};
  const char* labels[] = {"SelectSellLvTx", "SelectSellRankTx"};
  const char* starts[] = {"Lv0", "並"};
  // The two limits are worded differently on purpose of the rule in the text above: "below" for
  // the level, which leaves out the chosen level itself, and "or lower" for the rank, which
  // includes the chosen rank.
  const char* notes[] = {"未満", "以下"};
  void (MapController::* ops[])() = {&MapController::SelectSellLvScrollAppear,
                                     &MapController::SelectSellRankScrollAppear};
  for (int i = 0; i < 2; ++i) {
    Tx(w, sel, std::string(captions[i]) + "Caption", captions[i], 40, 60, rows[i], 300, 110);
    auto* b = Btn(w, sel, buttons[i], starts[i], 380, rows[i], 420, 110, Call(map, ops[i]), kTab);
    // The caption child starts out as "Text". Renaming it gives each button's current choice a
    // name of its own, and from here on a search for "Text" under this button no longer finds it.
    b->gameObject().Find("Text")->name = labels[i];
    Tx(w, sel, std::string(captions[i]) + "Note", notes[i], 40, 820, rows[i], 200, 110);
  }
  Btn(w, sel, "SelectSellButton", "まとめて売る", 280, 720, 500, 140, Call(map, &MapController::SelectSellFunk));
  // Subtracting the panel's corner puts this button at (24, kBackY) on the screen, exactly over
  // the shop's own back button, so a tap there closes this panel and not the shop.
  Btn(w, sel, "CloseButton", "戻る", 12, kBackY - kPanelY, 310, 110, Call(map, &MapController::SelectSellPanelVanish),
      kQuiet);
  // Covers both rows and the sell button while open: it spans 280 to 1040, and the button ends at
  // 860. A width of 936 has room for three cells of 280.
  auto* lvList = Panel(w, sel, "SelectSellLvScroll", 40, 280, 976, 760, {0.1f, 0.08f, 0.12f, 0.98f});
  List(w, lvList, "LvList", 20, 20, 936, 720, Scroll::kSelectSellLv, {280, 110});
  // Starts at 440, so it covers the rank row at 520 and the sell button but leaves most of the
  // level row visible. Its cells are 420 wide, room for two side by side.
  auto* rankList = Panel(w, sel, "SelectSellRankScroll", 40, 440, 976, 420, {0.1f, 0.08f, 0.12f, 0.98f});
  List(w, rankList, "RankList", 20, 20, 936, 380, Scroll::kSelectSellRank, {420, 150});
  // The question before selling, with the count and the money.
  auto* ask = Panel(w, sel, "SelectSellAskBox", 78, 640, 900, 560, kOpaquePanel);
  Tx(w, ask, "SelectSellAskTx", "", 42, 40, 40, 820, 300, TextAnchor::MiddleCenter);
  Btn(w, ask, "YesButton", "はい", 90, 400, 320, 120, Call(map, &MapController::SelectSellYesButton));
  Btn(w, ask, "NoButton", "いいえ", 490, 400, 320, 120, Call(map, &MapController::SelectSellAskVanish), kQuiet);
  ask->SetActive(false);
  sel->SetActive(false);
}

// One hero's equipment: four item slots on the left, four skills and the ougi on the right, and
// the status text below. Both heroes' boxes use the same child names, so code that fills one can
// fill the other from a different root.
void EquipBox(World& w, GameObject* panel, const std::string& name, bool samurai, const Map& map) {
  auto* box = Area(w, panel, name, 24, kListY, 1032, 1290);
  const char* kinds[] = {"武器", "衣", "足", "宝珠", "札", "装束", "履物", "宝珠"};
  const Color slot = {0.2f, 0.17f, 0.24f, 1};
  for (int i = 0; i < 4; ++i) {
    // Slot numbers run through both heroes: 0 to 3 for the samurai, 4 to 7 for the shrine maiden.
    // Her third slot, i = 2, is number 6 and gets the caption at index 6. The button's name keeps
    // the local number, here "Button2", while the controller is passed 6.
    const int no = samurai ? i : i + 4;
    auto* b = Btn(w, box, "Button" + std::to_string(i), "", 0, 150.f * float(i), 500, 140,
                  Call(map, &MapController::EquipChangePanelAppearButton, no), slot);
    // The built-in caption is switched off because the item's name goes into "Tx", which starts at
    // 140 to leave room for the picture.
    b->gameObject().Find("Text")->SetActive(false);
    Picture(w, &b->gameObject(), "Image", nullptr, 14, 14, 112);
    Tx(w, &b->gameObject(), "KindTx", kinds[no], 26, 140, 10, 300, 40, TextAnchor::MiddleLeft, kGold);
    Tx(w, &b->gameObject(), "Tx", "", 32, 140, 50, 350, 80);
  }
  // Skill slots are numbered 0 to 3 in both heroes' boxes, with 4 for the ougi. Unlike the item
  // slots, the number does not tell the heroes apart, so the controller has to know whose box is
  // open.
  auto* waza = Area(w, box, "WazaBox", 520, 0, 512, 600);
  for (int i = 0; i < 4; ++i) {
    auto* b = Btn(w, waza, "Button" + std::to_string(i), "", 0, 112.f * float(i), 512, 100,
                  Call(map, &MapController::EquipSkillChangePanelAppearButton, i), slot);
    b->gameObject().Find("Text")->SetActive(false);
    Tx(w, &b->gameObject(), "SlotTx", "技" + std::to_string(i + 1), 26, 14, 0, 70, 100, TextAnchor::MiddleLeft, kGold);
    Tx(w, &b->gameObject(), "Tx", "", 34, 90, 0, 410, 100);
  }
  // The ougi has a box of its own inside WazaBox, so its button is reached as "OugiBox/Button4"
  // and not beside the other four.
  auto* ougi = Area(w, waza, "OugiBox", 0, 452, 512, 140);
  auto* b = Btn(w, ougi, "Button4", "", 0, 0, 512, 140, Call(map, &MapController::EquipSkillChangePanelAppearButton, 4),
                {0.36f, 0.18f, 0.16f, 1});
  b->gameObject().Find("Text")->SetActive(false);
  Tx(w, &b->gameObject(), "SlotTx", "奥義", 30, 14, 0, 90, 140, TextAnchor::MiddleLeft, kGold);
  Tx(w, &b->gameObject(), "Tx", "", 36, 110, 0, 390, 140);
  auto* status = Panel(w, box, "StatusBox", 0, 616, 1032, 680);
  // The status box is for reading, so its image takes no taps.
  status->GetComponent<Image>()->raycastTarget = false;
  Tx(w, status, "StatusTx", "", 34, 40, 24, 960, 640, TextAnchor::UpperLeft)->lineSpacing = 1.15f;
}

// Builds one hero's tree of 15 skills, five tiers of three columns. The lines come first so that
// the nodes cover them and just the gaps between tiers show a line.
void SkillTree(World& w, GameObject* panel, const std::string& name, int character) {
  auto* tree = Area(w, panel, name, 24, kListY, 1032, kListH);
  // The lines from each skill up to the one it opens.
  for (int col = 0; col < 3; ++col) {
    // A node is 288 wide, so its middle is 144 in from its left edge; an 8-wide line starting at
    // 140 is centred there. It runs from 50 to 570, roughly from the middle of the first node to
    // the middle of the last, at 564.
    auto* line = Area(w, tree, "Line" + std::to_string(col), 52.f + 344.f * float(col) + 140.f, 50, 8, 520);
    line->AddComponent<Image>()->color = {0.95f, 0.8f, 0.42f, 0.45f};
    line->GetComponent<Image>()->raycastTarget = false;
  }
  auto* nodes = Area(w, tree, "ButtonBox", 0, 0, 1032, kListH);
  for (int tier = 0; tier < 5; ++tier)
    for (int col = 0; col < 3; ++col) {
      // The skill number is the tier times ten plus the column: tier 3, column 1 is 31. The
      // numbers therefore have gaps, going 0, 1, 2, 10, 11 and so on up to 42, and cannot serve as
      // a plain index into 15 entries.
      auto* o = Area(w, nodes, "Node" + std::to_string(tier * 10 + col), 52.f + 344.f * float(col), 128.f * float(tier),
                     288, 104);
      auto* img = o->AddComponent<Image>();
      img->sprite = RoundPanel({1, 1, 1, 1}, kGold);
      auto* button = o->AddComponent<Button>();
      auto* node = o->AddComponent<SkillTreeButton>();
      node->Character = character;
      node->SkillNo = tier * 10 + col;
      node->ButtonImage = RefTo(img);
      node->SkillNameTx = RefTo(Tx(w, o, "Tx", "", 34, 0, 0, 288, 104, TextAnchor::MiddleCenter));
      // The click holds a weak reference, so a tap does nothing once the node is gone. The
      // explanation is asked of the node, which already carries its hero and skill number.
      Ref<SkillTreeButton> ref = RefTo(node);
      button->onClick.AddListener([ref] {
        if (auto n = ref.lock()) n->SKillExplainBoxEachAppear();
      });
    }
}

}  // namespace

// Holds the lists and data boxes shared by several hub panels. It is stacked after the shop, the
// equipment and the skills, so it opens over whichever is showing; its lists, data boxes and back
// button use the same screen rows as theirs.
void BuildItemBoxPanel(World& w, GameObject* root, const Map& map) {
  auto* panel = Stretched(w, root, hubpanel::kItemBox);
  // Its own frame when it is opened alone; over the shop, the equipment and the skills theirs serves.
  auto* frame = Panel(w, panel, "ItemBoxFrame", 12, kPanelY, 1056, 1912 - kPanelY, kOpaquePanel);
  Tx(w, frame, "TitleTx", "持ち物", 52, 40, 14, 500, 96, TextAnchor::MiddleLeft, kGold);
  Tx(w, frame, "HintTx", "長押しでロック", 30, 560, 14, 460, 96, TextAnchor::MiddleRight, kHint);
  // The owned items, with the sort buttons beside the back button.
  auto* items = Stretched(w, panel, "ItemBox");
  List(w, items, "ItemScrollView", 24, kListY, 1032, kListH, Scroll::kHaveItem);
  const char* sorts[] = {"レベル順", "ランク順", "種類順"};
  // The index is the sort order handed to the controller: 0 by level, 1 by rank, 2 by kind. The
  // buttons start at 356, clear of the back button, which ends at 334, and the last one ends at
  // 1052.
  for (int i = 0; i < 3; ++i)
    Btn(w, items, "SortButton" + std::to_string(i), sorts[i], 356.f + 236.f * float(i), kBackY, 224, 110,
        Call(map, &MapController::ItemSort, i), kTab);
  auto* skills = Stretched(w, panel, "SkillBox");
  List(w, skills, "SkillScrollView", 24, kListY, 1032, kListH, Scroll::kHaveSkill);
  // The selected item with the shop's and the slot's buttons, and the item now in the slot.
  auto* select = ItemDataBox(w, panel, "EquipSelectDataBox", "選んだ品", 551);
  // The buttons hang from the description text, so they disappear with the item's fields. Their
  // position counts from that text at (20, 292), which puts them at (270, 542) in the box.
  GameObject* op = select->Find("Fields/OpTx");
  const std::pair<const char*, const char*> buttons[] = {
      {"BuyButton", "買う"}, {"SellButton", "売る"}, {"EquipButton", "装備する"}};
  void (MapController::* ops[])() = {&MapController::BuyButtonFunk, &MapController::SellButtonFunk,
                                     &MapController::EquipChangeButton};
  // The three buttons lie on exactly the same spot, so one at most should be active; otherwise the
  // one built last covers the others and takes their taps.
  for (int i = 0; i < 3; ++i) Btn(w, op, buttons[i].first, buttons[i].second, 250, 250, 220, 96, Call(map, ops[i]));
  ItemDataBox(w, panel, "EquipNowDataBox", "いま装備中", 24);
  auto* nowSkill = Panel(w, panel, "SkillNowDataBox", 24, kDataY, 505, kDataH);
  SkillFields(w, nowSkill, "いまの技", 505);
  auto* selectSkill = Panel(w, panel, "SkillSelectDataBox", 551, kDataY, 505, kDataH);
  SkillFields(w, selectSkill, "選んだ技", 505);
  Btn(w, selectSkill, "EquipSkillButton", "装備する", 270, kDataH - 110, 220, 96,
      Call(map, &MapController::EquipSkillChangeButton));
  Btn(w, panel, "BackButton", "戻る", 24, kBackY, 310, 110, Call(map, &MapController::BackButton), kQuiet);
  panel->SetActive(false);
}

void BuildShopPanel(World& w, GameObject* root, const Map& map) {
  auto* shop = TopPanel(w, root, hubpanel::kShop, map);
  // The header takes the rows of the counters and the power-up bar, from 122 to 326, above the
  // frame's top at 336. That is why the shop carries a money counter of its own.
  auto* head = Panel(w, shop, "ShopHeader", 24, kUpUiY, 1032, 204);
  Tx(w, head, "TitleTx", "よろず屋", 60, 30, 6, 480, 96, TextAnchor::MiddleLeft, kGold);
  Counter(w, head, "MoneyTx", "銭", 570, 4, 440, "Money");
  // The 200 is wording only and has to agree with the limit that the game applies.
  Tx(w, head, "NoteTx", "品ぞろえは拠点に戻るたびに変わります。\n持ち物が200個を超えると出陣できません。", 28, 30, 104,
     980, 96, TextAnchor::UpperLeft, kHint);
  // Buying has its list below. Selling has none in this panel: the sell button and the owned items
  // belong to the item box panel, which opens over it.
  Button* tabs[] = {Btn(w, shop, "BuyTab", "買う", 36, kTabsY, 300, 96, Call(map, &MapController::BuyBoxOpen), kTab),
                    Btn(w, shop, "SellTab", "売る", 356, kTabsY, 300, 96, Call(map, &MapController::SellBoxOpen), kTab),
                    Btn(w, shop, "SelectSellTab", "まとめて売る", 676, kTabsY, 368, 96,
                        Call(map, &MapController::SelectSellPanelAppear), kTab)};
  // Each tab's face while its mode is on, under its caption.
  for (Button* tab : tabs) {
    auto* on = Stretched(w, &tab->gameObject(), "On");
    on->AddComponent<Image>()->sprite = RoundPanel(Color::Rgb255(154, 103, 33), kGold);
    on->GetComponent<Image>()->raycastTarget = false;
    // New children go to the end and would be drawn over the caption, so the face is moved to the
    // front of the order.
    on->SetAsFirstSibling();
    on->SetActive(false);
  }
  List(w, shop, "BuyBox", 24, kListY, 1032, kListH, Scroll::kBuyItem);
  auto* price = Panel(w, shop, "MigiWaku", 24, kDataY, 505, kDataH);
  Tx(w, price, "PriceCaption", "値段", 34, 30, 30, 300, 60, TextAnchor::MiddleLeft, kGold);
  Tx(w, price, "PriceTx", "", 72, 30, 100, 440, 120, TextAnchor::MiddleRight, kGold);
  Tx(w, price, "PriceHint", "品を選ぶと値段と\n性能が表示されます。\n持ち物を長押しすると\nロックできます。", 30, 30,
     280, 450, 260, TextAnchor::UpperLeft, kHint);
  // Comes last so that it covers the tabs, the list and the price box.
  BuildSelectSellPanel(w, shop, map);
}

void BuildEquipPanel(World& w, GameObject* root, const Map& map) {
  auto* panel = TopPanel(w, root, hubpanel::kEquip, map);
  Btn(w, panel, "EquipSaButton", "厳士郎", 36, kTabsY, 490, 96, Call(map, &MapController::EquipSaButtonPush),
      kSamuraiBlue);
  Btn(w, panel, "EquipMiButton", "天舞音", 554, kTabsY, 490, 96, Call(map, &MapController::EquipMiButtonPush),
      kMaidenRed);
  // Both boxes fill the same place, so one of them has to be hidden while the panel is open.
  EquipBox(w, panel, "SaEquipBox", true, map);
  EquipBox(w, panel, "MiEquipBox", false, map);
}

void BuildSkillPanel(World& w, GameObject* root, const Map& map) {
  auto* panel = TopPanel(w, root, hubpanel::kSkill, map);
  Btn(w, panel, "SkillSaButton", "厳士郎", 36, kTabsY, 300, 96, Call(map, &MapController::SkillSaButtonPush),
      kSamuraiBlue);
  Btn(w, panel, "SkillMiButton", "天舞音", 352, kTabsY, 300, 96, Call(map, &MapController::SkillMiButtonPush),
      kMaidenRed);
  Tx(w, panel, "SkillPointCaption", "技能ポイント", 32, 676, kTabsY, 240, 96, TextAnchor::MiddleLeft, kGold);
  Tx(w, panel, "SkillPointTx", "0", 48, 900, kTabsY, 140, 96, TextAnchor::MiddleRight, kGold);
  // The last argument is the hero number stored in each node: 0 for the samurai, 1 for the shrine
  // maiden. The trees overlap, so one at a time is to be shown.
  SkillTree(w, panel, "SaSkillTree", 0);
  SkillTree(w, panel, "MiSkillTree", 1);
  Tx(w, panel, "SkillHintTx", "技を選ぶと、ここに説明が出ます。\n技能ポイント3で覚え、強くできます。", 32, 60,
     kDataY + 200, 960, 200, TextAnchor::MiddleCenter, kHint);
  // Built after the hint and over the same area, so an open explanation takes the hint's place.
  auto* data = Panel(w, panel, "SkillDataBox", 24, kDataY, 1032, kDataH);
  SkillFields(w, data, "技の説明", 1032);
  auto* up = Btn(w, data, "SkillLvUpButton", "取　得", 760, kDataH - 130, 250, 110,
                 Call(map, &MapController::SkillLvUpButton));
  up->gameObject().GetComponentInChildren<Text>(true)->fontSize = 40;
  Btn(w, panel, "SkillResetButton", "技を忘れる", 720, kBackY, 336, 110,
      Call(map, &MapController::SkillResetPanelAppearOrVanish, true), kQuiet);
  // Built last, so the question lies over the tree and the data box. The same controller operation
  // opens it with true and closes it with false.
  auto* reset = Panel(w, panel, "SkillResetPanel", 90, 700, 900, 520);
  Tx(w, reset, "SkillResetTx", "", 40, 40, 40, 820, 180, TextAnchor::MiddleCenter);
  Tx(w, reset, "SkillResetNote", "広告を見ると、使った技能ポイントが\nすべて戻ります。", 30, 40, 220, 820, 110,
     TextAnchor::MiddleCenter, kHint);
  // Written out instead of using Call, because Call would fix its argument when the scene is
  // built. Here the hero is read at the moment of the tap, so it is the one the question was
  // opened for.
  Btn(w, reset, "YesButton", "はい", 90, 370, 320, 110, [map] {
    if (auto m = map.lock()) m->SkillResetButton(m->SkillResetChara);
  });
  Btn(w, reset, "NoButton", "いいえ", 490, 370, 320, 110,
      Call(map, &MapController::SkillResetPanelAppearOrVanish, false), kQuiet);
  reset->SetActive(false);
}

// Keeps the reward panels at their place in the stack, above the shop and below the item box. The
// special box is not among them; it has its own builder.
void BuildLaterPanels(World& w, GameObject* root, const Map& map) { BuildRewardPanels(w, root, map); }

void BuildBattlePanel(World& w, GameObject* root, const Map& map) {
  auto* panel = Stretched(w, root, hubpanel::kBattle);
  // The dark image fills the screen, so it dims the hub and also catches taps beside the box.
  panel->AddComponent<Image>()->color = {0, 0, 0, 0.45f};
  auto* box = Panel(w, panel, "BattleBox", 90, 620, 900, 600);
  Tx(w, box, "BattleDayTx", "", 56, 40, 60, 820, 260, TextAnchor::MiddleCenter);
  Btn(w, box, "BattleYesButton", "はい", 80, 400, 340, 130, Call(map, &MapController::BattleSceneMove));
  Btn(w, box, "BattleNoButton", "いいえ", 480, 400, 340, 130, Call(map, &MapController::BackButton), kQuiet);
  panel->SetActive(false);
}

}  // namespace kagura::hubscene
