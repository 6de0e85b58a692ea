/*
 * Builds the hub's reward panels (rebirth, offerings, red treasure, extreme battles and the
 * special box) together with the entry templates and icon sets they draw on. Each panel is
 * assembled once, hidden, with empty texts and pictures under fixed names. Most buttons call the
 * hub's controller through a weak reference, while the day entries, the extreme battle choices and
 * the special box go through components of their own. Row and button numbers are passed on as they
 * are, so the order of rows, buttons and icons is part of the meaning.
 */
#include "content/HubSceneRewards.h"

#include <array>
#include <string>
#include <variant>

#include "content/PersistentObject.h"
#include "hub/KiwamiBattleButton.h"
#include "hub/Scroll.h"
#include "hub/SelectRibirthDayButton.h"
#include "hub/SpecialBox.h"

namespace kagura::hubscene {

using namespace ui;

namespace {

SpriteRef Icon(const char* name) { return Art(std::string("art/icons/") + name + ".svg", name); }

// Unlike the shop's and equipment's base, this one adds no back button: the red treasure has none,
// and the extreme battles leave by a different operation. The title takes the row where other
// panels have their tabs.
GameObject* RewardPanel(World& w, GameObject* root, const std::string& name, const std::string& title) {
  auto* panel = Stretched(w, root, name);
  Panel(w, panel, "Frame", 12, kPanelY, 1056, 1912 - kPanelY, kOpaquePanel);
  Tx(w, panel, "TitleTx", title, 52, 40, kTabsY, 500, 96, TextAnchor::MiddleLeft, kGold);
  panel->SetActive(false);
  return panel;
}

void BackButtonOn(World& w, GameObject* panel, std::function<void()> onClick) {
  Btn(w, panel, "BackButton", "戻る", 24, kBackY, 310, 110, std::move(onClick), kQuiet);
}

// Renames a button's caption label, so the game can write its number there.
Text* Caption(Button* b, const std::string& name) {
  // Relies on the label still being called "Text", so this works once per button; after the
  // renaming a second call would not find it.
  GameObject* t = b->gameObject().Find("Text");
  t->name = name;
  return t->GetComponent<Text>();
}

// --- rebirth

void BuildRibirthPanel(World& w, GameObject* root, const Map& map) {
  // The panel has two steps in the same space, benefits and then days, with the result of a
  // wiped-out party above both. Later siblings cover earlier ones, so the result must stay the
  // last one built.
  auto* panel = RewardPanel(w, root, hubpanel::kRibirth, "転生");
  Counter(w, panel, "MagaTx", "玉", 560, kTabsY, 480, "Magatama");
  BackButtonOn(w, panel, Call(map, &MapController::BackButton));
  // The benefits, then the way on to the day.
  auto* benefits = Stretched(w, panel, "RibirthBenefitUpBox");
  List(w, benefits, "RibirthList", 24, kListY, 1032, 1300, Scroll::kRibirthContents);
  // This button and BenefitBackButton share one spot, each inside its own step, so switching the
  // steps also swaps the buttons.
  Btn(w, benefits, "DaySelectButton", "目覚める日へ", 640, kBackY, 416, 110,
      Call(map, &MapController::RibirthBenefitUpBoxVanish));
  // The days, and the question once one is chosen.
  auto* days = Stretched(w, panel, "RibirthDaySelectBox");
  // A full-size area with no look of its own: its children keep screen positions, and the hint and
  // the list can be hidden together while the question, its sibling, stays visible.
  auto* dayList = Area(w, days, "RibirthDayScrollBox", 0, 0, 1080, 1920);
  Tx(w, dayList, "DayHintTx", "目覚める日を選んでください", 36, 60, kListY, 960, 80, TextAnchor::MiddleCenter, kHint);
  List(w, dayList, "RibirthDayList", 240, kListY + 100, 600, 1180, Scroll::kSelectRibirthDay);
  Btn(w, days, "BenefitBackButton", "恩恵へ戻る", 640, kBackY, 416, 110,
      Call(map, &MapController::RibirthBenefitUpBoxBack), kQuiet);
  auto* decide = Panel(w, days, "RibirthDayDecideBox", 90, 760, 900, 520);
  Tx(w, decide, "DaySelectTx", "", 42, 40, 40, 820, 260, TextAnchor::MiddleCenter);
  Btn(w, decide, "YesButton", "はい", 90, 370, 320, 110, Call(map, &MapController::RibirthDayDecideYesButton));
  Btn(w, decide, "NoButton", "いいえ", 490, 370, 320, 110, Call(map, &MapController::RibirthDayDecideNoButton), kQuiet);
  // Hidden here so that the panel begins with the benefits.
  days->SetActive(false);
  // The wiped-out party's result, over everything: a tap collects it.
  auto* result = Stretched(w, panel, "RibirthResultBox");
  result->AddComponent<Image>()->color = {0, 0, 0, 0.55f};
  // The whole screen is the button, so a tap beside the frame collects the result too.
  result->AddComponent<Button>()->onClick.AddListener(Call(map, &MapController::RibirthResultBoxVanish));
  auto* box = Panel(w, result, "ResultFrame", 90, 600, 900, 720);
  // Without this the frame would catch taps itself; now they reach the full-screen button behind
  // it. The ad button inside still takes its own.
  box->GetComponent<Image>()->raycastTarget = false;
  Tx(w, box, "ResultTitleTx", "全滅の夢から目覚めた", 46, 40, 40, 820, 90, TextAnchor::MiddleCenter, kGold);
  Tx(w, box, "ResultNoteTx", "戦い抜いた日々が勾玉となった。", 32, 40, 140, 820, 70, TextAnchor::MiddleCenter, kHint);
  Picture(w, box, "MagaIcon", Icon("Magatama"), 150, 240, 110);
  Tx(w, box, "RibirthResultTx", "", 48, 270, 240, 560, 110);
  Btn(w, box, "AdDoubleButton", "広告を見て2倍にする", 170, 400, 560, 120,
      Call(map, &MapController::RibirthMagaGetDouble));
  Tx(w, box, "TapHintTx", "画面をタップして受け取る", 30, 40, 570, 820, 80, TextAnchor::MiddleCenter, kHint);
  result->SetActive(false);
}

// Template of one benefit row. The texts, the picture and the button's click are left empty
// because they depend on which benefit the row stands for.
GameObject* RibirthContentEntry(World& w, GameObject* parent) {
  auto* o = w.CreateObject("RibirthContent", parent);
  // At 180 units this entry is taller than the usual 150, since the second line of texts runs down
  // to 170. A change here has to be matched by the spacing of the rebirth list.
  o->AddComponent<RectTransform>()->Place({0.5f, 1.f}, {1000, kEntryHeight + 30});
  o->AddComponent<Image>()->sprite = RoundPanel({0.2f, 0.17f, 0.24f, 1}, kGold);
  Picture(w, o, "Image", nullptr, 16, 30, 120);
  Tx(w, o, "Setumei", "", 30, 150, 8, 560, 100, TextAnchor::MiddleLeft);
  Tx(w, o, "NowVal", "", 34, 150, 110, 200, 60, TextAnchor::MiddleLeft, kGold);
  Tx(w, o, "Arrow", "→", 34, 350, 110, 60, 60, TextAnchor::MiddleCenter, kHint);
  Tx(w, o, "UpVal", "", 34, 410, 110, 200, 60, TextAnchor::MiddleLeft, kGold);
  auto* up = Btn(w, o, "UpButton", "", 730, 30, 250, 120, {});
  // The label under this name is where the price in magatama goes; the icon to its left is a child
  // of the button and moves with it.
  Caption(up, "MagatamaVal")->fontSize = 38;
  Picture(w, &up->gameObject(), "MagaIcon", Icon("Magatama"), 8, 30, 60);
  return o;
}

GameObject* SelectDayEntry(World& w, GameObject* parent) {
  // The entry is 10 units shorter than its row, which leaves the gap between neighbours. The click
  // is empty at first because the component it needs can be added only once the button exists.
  Button* b =
      MakeButton(w, parent, "SelectDayButton", "", {0.5f, 1.f}, {560, Scroll::kDayEntryHeight - 10}, {0, 0}, {}, kTab);
  GameObject& o = b->gameObject();
  auto* entry = o.AddComponent<SelectRibirthDayButton>();
  // The component writes the day through this reference, so the label must be renamed and stored
  // before the entry is given its day.
  entry->SelectRibirthDayTx = RefTo(Caption(b, "Tx"));
  Ref<SelectRibirthDayButton> ref = RefTo(entry);
  b->onClick.AddListener([ref] {
    if (auto e = ref.lock()) e->SelectRibirthDayButtonFunk();
  });
  return &o;
}

// --- offerings

void BuildReiPanel(World& w, GameObject* root, const Map& map) {
  auto* panel = RewardPanel(w, root, hubpanel::kRei, "奉納");
  // The money counter starts at 36 in the title's row and would lie on top of it, so the title is
  // hidden rather than left out of the shared base.
  panel->Find("TitleTx")->SetActive(false);
  Counter(w, panel, "MoneyTx", "銭", 36, kTabsY, 480, "Money");
  Counter(w, panel, "MagaTx", "玉", 560, kTabsY, 480, "Magatama");
  BackButtonOn(w, panel, Call(map, &MapController::BackButton));
  auto* box = Area(w, panel, "ReiBox", 24, kListY, 1032, 1300);
  struct RowLook {
    const char* name;
    const char* icon;
  };
  // The order is the number given to the controller: 0 attack, 1 defence, 2 healing, 3 skill
  // power, 4 money. Moving a row here changes which offering its buttons raise.
  const std::array<RowLook, 5> rows = {{{"赤の霊力　攻撃", "StoreAttack"},
                                        {"青の霊力　守備", "StoreDefence"},
                                        {"緑の霊力　回復", "StoreHealing"},
                                        {"黄の霊力　技力", "StoreSkillPoints"},
                                        {"社の霊力　銭", "Money"}}};
  for (int n = 0; n < 5; ++n) {
    // Rows are 246 tall and 258 apart, so the fifth ends at 1278, inside the 1300 of the box and
    // above the back button.
    auto* row = Panel(w, box, "Content" + std::to_string(n), 0, 258.f * float(n), 1032, 246, {0.2f, 0.17f, 0.24f, 1});
    Picture(w, row, "Image", Icon(rows[size_t(n)].icon), 16, 16, 100);
    Tx(w, row, "NameTx", rows[size_t(n)].name, 34, 132, 16, 600, 100, TextAnchor::MiddleLeft, kGold);
    Tx(w, row, "IncriseCaption", n < 4 ? "一回の量" : "一回の銭", 30, 20, 128, 170, 100);
    Tx(w, row, "IncriseVal", "", 40, 180, 128, 120, 100, TextAnchor::MiddleRight);
    auto* inc = Btn(w, row, "IncriseUpButton", "", 310, 128, 200, 100, Call(map, &MapController::ReiIncMoneyButton, n));
    // The labels are named after what is paid: "Money" for the amount per offering, "Magatama" for
    // the maximum.
    Caption(inc, "Money")->fontSize = 34;
    // The money row has no maximum, so it ends here. Code that fills the rows must not expect
    // MaxVal or MaxUpButton in Content4, and ReiIncMagatamaButton is called with 0 to 3 alone.
    if (n >= 4) continue;
    Tx(w, row, "MaxCaption", "最大量", 30, 530, 128, 130, 100);
    Tx(w, row, "MaxVal", "", 40, 640, 128, 120, 100, TextAnchor::MiddleRight);
    auto* max =
        Btn(w, row, "MaxUpButton", "", 800, 128, 210, 100, Call(map, &MapController::ReiIncMagatamaButton, n), kTab);
    Caption(max, "Magatama")->fontSize = 34;
  }
  Tx(w, panel, "ReiHintTx", "銭で一回の量、勾玉で最大量を増やせます。", 30, 360, kBackY, 690, 110,
     TextAnchor::MiddleRight, kHint);
}

// --- red treasure

void BuildRedTresurePanel(World& w, GameObject* root, const Map& map) {
  // No back button: an opened box is always taken.
  auto* panel = RewardPanel(w, root, hubpanel::kRedTresureBox, "赤い宝箱");
  Tx(w, panel, "HintTx", "ひとつ選んでください", 34, 500, kTabsY, 540, 96, TextAnchor::MiddleRight, kHint);
  for (int i = 0; i < 3; ++i) {
    // The index tells the controller which of the three offers was taken. The third button ends at
    // 1296, which leaves 80 units before the ad button at 1376.
    auto* b = Btn(w, panel, "SelectButton" + std::to_string(i), "", 60, kListY + 290.f * float(i), 960, 260,
                  Call(map, &MapController::RedTresureSelectButtonFunk, i), {0.2f, 0.17f, 0.24f, 1});
    // The plain caption is hidden in favour of StatusUpTx, which starts at 240, to the right of
    // the picture.
    b->gameObject().Find("Text")->SetActive(false);
    Picture(w, &b->gameObject(), "Image", nullptr, 30, 40, 180);
    Tx(w, &b->gameObject(), "StatusUpTx", "", 46, 240, 0, 700, 260, TextAnchor::MiddleLeft);
  }
  Btn(w, panel, "RedTresureAdButton", "広告を見て三つとも受け取る", 140, kListY + 920, 800, 140,
      Call(map, &MapController::RedTresureAdButtonFunk));
  Tx(w, panel, "AdNoteTx", "広告の場合は運の倍率がつきません。", 30, 60, kListY + 1080, 960, 70,
     TextAnchor::MiddleCenter, kHint);
}

// --- extreme battles

void BuildKiwamiPanel(World& w, GameObject* root, const Map& map) {
  auto* panel = RewardPanel(w, root, hubpanel::kKiwamiBattle, "極の戦い");
  // Leaves through the panel's own operation and not the general BackButton that the rebirth and
  // the offerings use.
  BackButtonOn(w, panel, Call(map, &MapController::KiwamiBattlePanelVanish));
  // Groups the choices in a full-size area so that they can be hidden at once while the question,
  // built beside it, is shown.
  auto* list = Area(w, panel, "KiwamiSelectList", 0, 0, 1080, 1920);
  const std::array<const char*, 4> choices = {"対　鬼", "対　雪女", "対　雷獣", "無限の間"};
  for (int n = 0; n < 4; ++n) {
    // Three battles against a single kind of foe, then the endless one as number 3, set apart by
    // its colour.
    auto* b = Btn(w, list, "KiwamiButton" + std::to_string(n), choices[size_t(n)], 140, kListY + 40 + 240.f * float(n),
                  800, 200, {}, n == 3 ? kTab : kButton);
    auto* choice = b->gameObject().AddComponent<KiwamiBattleButton>();
    Ref<KiwamiBattleButton> ref = RefTo(choice);
    // The number is captured by value for each button, so button 2 passes 2 even though the loop
    // has long ended.
    b->onClick.AddListener([ref, n] {
      if (auto c = ref.lock()) c->KiwamiBattleButtonFunk(n);
    });
  }
  auto* decide = Panel(w, panel, "KiwamiDecideBox", 90, 700, 900, 600);
  Tx(w, decide, "KiwamiBattleSelectTx", "", 42, 40, 40, 820, 330, TextAnchor::MiddleCenter);
  Btn(w, decide, "YesButton", "はい", 90, 440, 320, 120, Call(map, &MapController::KiwamiBattleGoBattleScene));
  Btn(w, decide, "NoButton", "いいえ", 490, 440, 320, 120, Call(map, &MapController::KiwamiBattleBackSelectBox),
      kQuiet);
  decide->SetActive(false);
}

// --- special box

}  // namespace

// Takes no controller: this panel is run by the SpecialBox component that BuildSpecialBoxContents
// puts on it. The dim backdrop belongs to the panel, so it appears and goes with the box.
void BuildHubSpecialBoxPanel(World& w, GameObject* root) {
  auto* panel = Stretched(w, root, hubpanel::kSpecialBox);
  panel->AddComponent<Image>()->color = {0, 0, 0, 0.55f};
  auto* frame = Panel(w, panel, "SpecialBoxBox", 90, 500, 900, 820, kOpaquePanel);
  BuildSpecialBoxContents(w, frame, panel);
  panel->SetActive(false);
}

void BuildSpecialBoxContents(World& w, GameObject* frame, GameObject* panel) {
  auto* box = panel->GetComponent<SpecialBox>();
  // An existing component is reused, so a panel that already has one does not end up with two that
  // answer the same buttons.
  if (!box) box = panel->AddComponent<SpecialBox>();
  Ref<SpecialBox> ref = RefTo(box);
  // Makes listeners for the component the way Call does for the controller. The inner function
  // keeps its own copies of the reference and the operation, so it can outlive this builder.
  auto call = [ref](void (SpecialBox::*op)()) {
    return [ref, op] {
      if (auto b = ref.lock()) ((*b).*op)();
    };
  };
  Tx(w, frame, "TitleTx", "特別な宝箱", 52, 40, 20, 820, 90, TextAnchor::MiddleCenter, kGold);
  Tx(w, frame, "ExplainTx", "広告を最後まで見ると、二つとも受け取れます。", 30, 40, 110, 820, 60,
     TextAnchor::MiddleCenter, kHint);
  // Offers stand 210 apart and the second ends at 590, above the buttons at 650. Both table
  // buttons call the same operation without an index, so it cannot tell which offer was tapped.
  for (int i = 0; i < 2; ++i) {
    auto* offer = Panel(w, frame, "SelectBox" + std::to_string(i), 40, 190.f + 210.f * float(i), 820, 190,
                        {0.2f, 0.17f, 0.24f, 1});
    offer->GetComponent<Image>()->raycastTarget = false;
    Picture(w, offer, "Image", nullptr, 20, 25, 140);
    Tx(w, offer, "SelectTx", "", 36, 180, 0, 480, 190, TextAnchor::MiddleLeft);
    auto* table =
        Btn(w, offer, "GetItemTableButton", "効果表", 670, 50, 130, 90, call(&SpecialBox::GetItemTableButton), kTab);
    table->gameObject().GetComponentInChildren<Text>(true)->fontSize = 28;
  }
  Btn(w, frame, "TakeButton", "広告を見て受け取る", 60, 650, 460, 130, call(&SpecialBox::GetSpecialBoxTresure));
  Btn(w, frame, "CloseButton", "閉じる", 560, 650, 280, 130, call(&SpecialBox::SpecialBoxClose), kQuiet);
}

// The order is also the stacking order, so a later panel would cover an earlier one if both were
// open. The special box is built separately.
void BuildRewardPanels(World& w, GameObject* root, const Map& map) {
  BuildReiPanel(w, root, map);
  BuildRibirthPanel(w, root, map);
  BuildRedTresurePanel(w, root, map);
  BuildKiwamiPanel(w, root, map);
}

// Registers the entries under the names they are created by, and the icon sets with them, so one
// call prepares what the reward panels need.
void RegisterRewardTemplates(World& w) {
  w.RegisterResource("Other/RibirthContent", RibirthContentEntry);
  w.RegisterResource("Other/SelectDayButton", SelectDayEntry);
  RegisterRewardArt(w);
}

// Fills the icon sets, which are read by position: the number of a benefit, stat-up row or box
// entry is the index of its icon. In the red treasure set, row 7 is the shrine maiden's speed
// (four rows for the samurai, then her fourth) and holds 6, her footwear's kind. An icon left out
// would shift those after it.
void RegisterRewardArt(World& w) {
  // An icon by file name, or an item kind's own picture by the kind's number.
  using Pick = std::variant<const char*, int>;
  auto set = [&](const char* path, std::initializer_list<Pick> icons) {
    std::vector<SpriteRef>& sprites = w.spriteSets[path];
    // Emptied first, so registering again replaces the set instead of appending a second copy.
    sprites.clear();
    // A number is an item kind and a string a file name. A bare 0 in the lists is stored as the
    // number, not as a null string, and so gives the picture of kind 0.
    for (const Pick& p : icons)
      sprites.push_back(std::holds_alternative<int>(p) ? ItemIconArt(std::get<int>(p))
                                                       : Icon(std::get<const char*>(p)));
  };
  // By benefit number: experience, the two heroes' skills (the sword's kind, the talisman's),
  // drops, better ranks, the four bar bonuses, strong enemies, the bar by itself, the
  // starting level, the wake-up days.
  set("Sprite/RibirthIconSet",
      {"Exp", 0, 4, "TreasureRed", 3, "Heal", "Heal", "Ougi", "Ougi", "StrongEnemy", "Offering", "LevelUp", "Dawn"});
  // By stat-up row: HP, attack, defence, speed (each hero's footwear, the speed kind), for
  // the samurai and then the shrine maiden.
  set("Sprite/RedTresureIconSet", {"Heal", "StoreAttack", "StoreDefence", 2, "Heal", "StoreAttack", "StoreDefence", 6});
  // By box entry: experience, money, magatama, skill points, items.
  set("Sprite/SpecialBoxIcon", {"Exp", "Exp", "Money", "Magatama", "SkillPoint", "SkillPoint", "SpecialBox",
                                "SpecialBox", "SpecialBox", "SpecialBox"});
}

}  // namespace kagura::hubscene
