/*
 * Builds the object tree that outlives scene changes: one owner tagged "GameController" that
 * carries the save, controller, story and ad components, a child for sound and a canvas of shared
 * panels. The components have to be on the owner before the overlay is built, because the dialogue
 * and tutorial panels find it by tag and bind their taps to components already there. Buttons work
 * the other way round and look the controller up at the moment of the tap. Panels refer to story
 * components through weak handles, so a tap that finds its target gone does nothing.
 */
#include "content/PersistentObject.h"

#include <algorithm>

#include "content/AdPanel.h"
#include "content/ControllerHooks.h"
#include "content/EmbeddedData.h"
#include "content/SoundBank.h"
#include "content/UiKit.h"
#include "core/GameController.h"
#include "core/GetItemTable.h"
#include "core/SaveJson.h"
#include "platform/AudioSource.h"
#include "services/Admob.h"
#include "services/ResolutionChangePanel.h"
#include "services/SoundManager.h"
#include "services/SoundSlider.h"
#include "services/ToggleButton.h"
#include "story/Dialogue.h"
#include "story/EndingCredit.h"
#include "story/Tutorial.h"

namespace kagura {

namespace {

using namespace ui;

// Searches by tag on each call instead of keeping a pointer, so a button callback can't hold on to
// a destroyed controller. The result is null when the tagged object or its component is missing,
// and callers test it before use.
GameController* Controller(World& w) {
  auto* o = w.FindWithTag("GameController");
  return o ? o->GetComponent<GameController>() : nullptr;
}

// A centred dialog box with a title, for the overlay's panels. Opaque, so that
// no panel behind it shows through its text.
GameObject* DialogBox(World& w, GameObject* parent, const std::string& name, glm::vec2 size) {
  // White is only the image's colour here; the panel's own colour comes with the sprite set below.
  // kPanel is copied first, so forcing its alpha to 1 leaves the panels that use it directly as
  // they were.
  auto* box = Box(w, parent, name, {0.5f, 0.5f}, size, {1, 1, 1, 1});
  Color fill = kPanel;
  fill.a = 1.f;
  box->GetComponent<Image>()->sprite = RoundPanel(fill);
  return box;
}

// A full-screen dimmer that also catches taps meant for what lies behind, out
// to the screen's edges.
GameObject* Dimmer(World& w, GameObject* parent, const std::string& name) {
  // The returned object is the whole panel: callers put their boxes under it and switch it off,
  // which hides the dimmer and the boxes together.
  auto* o = Stretched(w, parent, name);
  o->AddComponent<Image>()->color = {0, 0, 0, 0.55f};
  o->AddComponent<ScreenFill>();
  return o;
}

// The panel is left active, with an opaque black image whose material starts with "_Alpha" at 0.
// The material is created here for this image alone, so changing its "_Alpha" touches no other
// image.
void BuildFadePanel(World& w, GameObject* root) {
  auto* fade = Stretched(w, root, "FadePanel");
  fade->AddComponent<ScreenFill>();  // darkens the letterbox bars too
  auto* img = fade->AddComponent<Image>();
  img->color = {0, 0, 0, 1};
  img->material = std::make_shared<Material>("MTradition");
  img->material->SetFloat("_Alpha", 0.f);
  // The image spans the screen and starts active, so as a raycast target it would swallow the taps
  // meant for the scene below.
  img->raycastTarget = false;
  // The story's choice, shown by the scenes that offer it.
  const char* choices[] = {"斬る", "斬らない"};
  // The second button sits 170 units under the first, which leaves a gap of 40 between buttons 130
  // high. The callback copies i, since the loop variable is gone by the time of a tap, but holds
  // the world by reference, so the world must outlive the button.
  for (int i = 0; i < 2; ++i)
    MakeButton(w, fade, "Button" + std::to_string(i), choices[i], {0.5f, 0.45f}, {700, 130}, {0, -170.f * float(i)},
               [&w, i] {
                 auto* gc = Controller(w);
                 // The choice is made: the clear panel stops holding the stage.
                 if (gc) gc->FadePanelBlocksInput(false);
                 // Input is released before the choice is passed on, so a block set by the
                 // dialogue in answer would stand. Without a controller or a living dialogue, d
                 // stays null and neither branch runs.
                 auto d = gc ? gc->DialogueScript.lock() : nullptr;
                 if (d && i == 0) d->SaCutButton();
                 if (d && i == 1) d->SaNotCutButton();
               });
  auto* musou = Box(w, fade, "MusouImage", {0.5f, 0.5f}, {1080, 600}, {1, 1, 1, 1});
  Sprite s;
  // With no shape the sprite is lettering alone, and the box only gives it its place and size.
  s.shape = Sprite::Shape::None;
  s.glyph = "無双";
  s.glyphColor = kGold;
  musou->GetComponent<Image>()->sprite = MakeSprite(s);
}

void BuildDialoguePanel(World& w, GameObject* root) {
  auto* panel = Stretched(w, root, "DialoguePanel");
  // Alpha 0 keeps the image unseen while it still gives the panel a surface for taps.
  panel->AddComponent<Image>()->color = {0, 0, 0, 0};
  panel->AddComponent<ScreenFill>();
  auto* box = Box(w, panel, "DialogueBox", {0.5f, 0.f}, {1040, 420}, {1, 1, 1, 1}, {0, 230});
  box->GetComponent<Image>()->sprite = RoundPanel(kPanel);
  Label(w, box, "NameTx", "", 40, {0.f, 1.f}, {600, 70}, {330, -50}, TextAnchor::MiddleLeft, kGold);
  Label(w, box, "DialogueTx", "", 38, {0.5f, 0.5f}, {960, 270}, {0, -30}, TextAnchor::UpperLeft);
  // A tap anywhere on the panel advances; it covers the stage and the fade behind it.
  Ref<Dialogue> dialogue;
  // Looked up once, at build time: the owner must already have its Dialogue, or the handle stays
  // empty and taps on the panel do nothing for the whole run.
  if (auto* owner = w.FindWithTag("GameController")) dialogue = RefTo(owner->GetComponent<Dialogue>());
  panel->AddComponent<EventTrigger>()->onPointerClick.AddListener([dialogue](PointerEvent&) {
    if (auto d = dialogue.lock()) d->DialogueMoveButton();
  });
  panel->SetActive(false);
}

// The pictures of the tutorial's image layout: targeting and attacking; the turn order,
// the shared skill points and the break gauge; a strong youkai's charge and its break.
std::array<SpriteRef, 3> TutorialPictures() {
  // One row per picture, in page order. The loop below is bounded by the array of pictures, not by
  // this table, so a longer array needs a new row too or it reads past the end.
  struct Look {
    const char* file;
    const char* glyph;  // the stand-in when the drawing is missing
    Color fill, glyphColor;
  };
  const Look looks[] = {{"Battle", "戦", {0.14f, 0.12f, 0.26f, 1}, kGold},
                        {"TurnsAndBreak", "崩", {0.26f, 0.12f, 0.08f, 1}, {1.f, 0.86f, 0.32f, 1}},
                        {"ChargeAndBreak", "溜", {0.30f, 0.06f, 0.16f, 1}, {1.f, 0.36f, 0.28f, 1}}};
  std::array<SpriteRef, 3> pictures;
  for (size_t i = 0; i < pictures.size(); ++i) {
    Sprite s;
    s.name = "TutorialSprite" + std::to_string(i);
    s.shape = Sprite::Shape::RoundRect;
    s.fill = looks[i].fill;
    s.outline = kPanelLine;
    s.glyph = looks[i].glyph;
    s.glyphColor = looks[i].glyphColor;
    s.glyphScale = 0.6f;
    // When the drawing exists, the shape and the glyph are taken away so that only the drawing
    // shows. Row 0, for example, looks for "art/tutorial/Battle.svg" and otherwise keeps its
    // lettered rectangle.
    if (auto art = EmbeddedFile(std::string("art/tutorial/") + looks[i].file + ".svg")) {
      s.shape = Sprite::Shape::None;
      s.glyph.clear();
      s.svg = *art;
    }
    pictures[i] = MakeSprite(s);
  }
  return pictures;
}

// The ending screen: credits rising over the dark stage, then the clear panel.
void BuildEndingPanel(World& w, GameObject* root) {
  auto* panel = Stretched(w, root, "EndingCreditPanel");
  panel->AddComponent<Image>()->color = {0, 0, 0, 0};
  panel->AddComponent<ScreenFill>();
  auto* ending = panel->AddComponent<EndingCredit>();
  // A raw pointer is enough here because the trigger and the EndingCredit sit on the same object
  // and go together.
  panel->AddComponent<EventTrigger>()->onPointerClick.AddListener(
      [ending](PointerEvent&) { ending->FadePanelApeearButton(); });
  auto* view = Stretched(w, panel, "Viewport");
  // Clips the credits to the view while they move through it.
  view->AddComponent<RectMask>();
  auto* content = w.CreateObject("Content", view);
  auto* rt = content->AddComponent<RectTransform>();
  // The anchor is the view's bottom edge and the pivot the content's top edge. Raising y by the
  // view's height brings the first line to the top, and 2400 more carries the whole block out of
  // sight.
  rt->Place({0.5f, 0.f}, {1000, 2400}, {0, 0}, {0.5f, 1.f});  // starts just below the screen
  auto* credits = content->AddComponent<Text>();
  // BootGame loads the text assets before it builds this panel. If the credits are absent the text
  // is empty and the rest of the screen still works.
  auto it = w.textAssets.find("credits.txt");
  credits->text = it == w.textAssets.end() ? std::string() : std::string(it->second);
  credits->fontSize = 44;
  credits->alignment = TextAnchor::UpperCenter;
  credits->color = kText;
  ending->ContentRect = RefTo(rt);
  auto* clear = DialogBox(w, panel, "ClearReviewPanel", {900, 800});
  Label(w, clear, "ClearTx", "百二十日の戦い、ここに完結。\nお疲れさまでした。", 44, {0.5f, 0.7f}, {820, 260});
  auto* review = MakeButton(w, clear, "ReviewButton", "レビューする", {0.5f, 0.f}, {520, 120}, {0, 300}, [&w] {
    if (auto* gc = Controller(w)) gc->EndingReviewButton();
  });
  // The caption is a Text on a child of the button, hence the search through children;
  // EndingCredit gets a handle to it.
  ending->ReviewButtonTx = RefTo(review->gameObject().GetComponentInChildren<Text>());
  MakeButton(w, clear, "RestButton", "拠点へ戻る", {0.5f, 0.f}, {520, 120}, {0, 130}, [&w] {
    if (auto* gc = Controller(w)) gc->EndingRestButton();
  });
}

void BuildTutorialPanel(World& w, GameObject* root) {
  auto* panel = Dimmer(w, root, "TutorialPanel");
  auto* box = DialogBox(w, panel, "TutorialBox", {980, 1300});
  // Both page layouts live in the same box: this label fills it for text-only pages, while the
  // image and TutorialTx2 divide it between them. They overlap, so only one layout can be shown at
  // a time.
  Label(w, box, "TutorialTx", "", 38, {0.5f, 0.5f}, {880, 1150}, {0, 20}, TextAnchor::UpperLeft);
  // Image layout: the picture above, its page text below.
  Box(w, box, "TutorialImage", {0.5f, 1.f}, {880, 560}, {1, 1, 1, 1}, {0, -350});
  Label(w, box, "TutorialTx2", "", 36, {0.5f, 0.f}, {880, 540}, {0, 380}, TextAnchor::UpperLeft);
  Label(w, box, "NextTx", "タップで次へ", 28, {0.5f, 0.f}, {600, 50}, {0, 70}, TextAnchor::MiddleCenter, kGold);
  // The title hangs on the panel, not on the box, and starts hidden on its own, so opening the
  // panel does not bring it up.
  Label(w, panel, "TitleTx", "神楽", 150, {0.5f, 1.f}, {900, 200}, {0, -170}, TextAnchor::MiddleCenter, kGold)
      ->gameObject()
      .SetActive(false);
  // A tap anywhere on the panel turns the page; the dimmer keeps it from what lies behind.
  Ref<Tutorial> tutorial;
  if (auto* owner = w.FindWithTag("GameController")) tutorial = RefTo(owner->GetComponent<Tutorial>());
  // The pictures go straight into the Tutorial component, which therefore has to be on the owner
  // before the overlay is built.
  if (auto t = tutorial.lock()) t->TutorialSprite = TutorialPictures();
  panel->AddComponent<EventTrigger>()->onPointerClick.AddListener([tutorial](PointerEvent&) {
    if (auto t = tutorial.lock()) t->TutorialMoveButton();
  });
  panel->SetActive(false);
}

void BuildItemTablePanel(World& w, GameObject* root) {
  auto* panel = Dimmer(w, root, "GetItemTablePanel");
  auto* box = DialogBox(w, panel, "ItemTableBox", {980, 1500});
  // A sibling of the box, created after it so that it draws on top; moving the box alone would
  // leave the list behind.
  auto* view = Box(w, panel, "ScrollView", {0.5f, 0.5f}, {900, 1250}, {0, 0, 0, 0.3f}, {0, 40});
  auto* port = Stretched(w, view, "Viewport");
  port->AddComponent<RectMask>();
  auto* content = w.CreateObject("Content", port);
  auto* rt = content->AddComponent<RectTransform>();
  // The anchors span the viewport's width and meet at its top edge. A sizeDelta of {0, 2600}
  // therefore means exactly as wide as the viewport and 2600 high, of which 1250 show at once and
  // 1350 are reached by scrolling.
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {0, 2600};
  auto* t = content->AddComponent<Text>();
  t->fontSize = 32;
  t->color = kText;
  view->AddComponent<ScrollRect>()->content = RefTo(rt);
  MakeButton(w, box, "CloseButton", "閉じる", {0.5f, 0.f}, {360, 110}, {0, 80}, [&w] {
    if (auto* gc = Controller(w)) gc->GetItemTableAppearOrVanish(false);
  });
  panel->SetActive(false);
}

// Opens the privacy policy; where no browser can show it, the address is told instead.
void PrivacyPolicyButton(World& w) {
  auto* gc = Controller(w);
  if (!gc) return;
  StoreService& store = *w.services.store;
  // A failed opening is recognised by the store's counter growing during the call, say from 2 to
  // 3, so the count must be read before GoPrivacyPoricy runs. Failures from earlier taps are left
  // out that way. The store service must be set by then.
  int failures = store.openFailures;
  gc->GoPrivacyPoricy();
  if (store.openFailures > failures)
    gc->MessagePanelAppear("ブラウザを開けませんでした。\nプライバシーポリシーは次のアドレスでご覧いただけます。\n" +
                           gc->PrivacyPolicyUrl);
}

void BuildConfigPanel(World& w, GameObject* root) {
  auto* panel = Dimmer(w, root, "ConfigPanel");
  auto* box = DialogBox(w, panel, "ConfigBox", {940, 1400});
  Label(w, box, "TitleTx", "設定", 56, {0.5f, 1.f}, {600, 100}, {0, -90}, TextAnchor::MiddleCenter, kGold);
  // Both sliders get the same components and differ only in object name and height, so the name is
  // what tells them apart.
  const char* sliders[] = {"BGMSlider", "SESlider"};
  const char* names[] = {"BGM", "効果音"};
  for (int i = 0; i < 2; ++i) {
    // Rows are measured down from the top of the box: the sliders lie at -260 and -430, and the
    // toggle groups further down at -660 and -860.
    float y = -260.f - 170.f * float(i);
    Label(w, box, std::string(sliders[i]) + "Tx", names[i], 40, {0.5f, 1.f}, {700, 60}, {0, y + 60},
          TextAnchor::MiddleLeft);
    auto* s = Box(w, box, sliders[i], {0.5f, 1.f}, {700, 50}, {0.3f, 0.3f, 0.35f, 1}, {0, y});
    s->AddComponent<Slider>();
    s->AddComponent<SoundSlider>();
  }
  const char* groups[] = {"GraphicBox", "PostEffBox"};
  const char* heads[] = {"画質", "エフェクト"};
  // Indexed in step with groups and heads. The inner lists differ in length, three choices and
  // two, and each length decides how many toggles its group gets.
  const std::vector<std::vector<const char*>> captions = {{"高", "中", "低"}, {"オン", "オフ"}};
  for (int g = 0; g < 2; ++g) {
    float y = -660.f - 200.f * float(g);
    Label(w, box, std::string(groups[g]) + "Tx", heads[g], 40, {0.5f, 1.f}, {700, 60}, {0, y + 70},
          TextAnchor::MiddleLeft);
    auto* group = Node(w, box, groups[g]);
    group->GetComponent<RectTransform>()->Place({0.5f, 1.f}, {700, 90}, {0, y});
    auto* tg = group->AddComponent<ToggleGroup>();
    group->AddComponent<ToggleButton>();
    for (size_t i = 0; i < captions[size_t(g)].size(); ++i) {
      // Toggles are 200 wide and start 240 apart, at 110, 350 and 590, which leaves gaps of 40
      // within the group's 700.
      auto* t = Box(w, group, "Toggle" + std::to_string(i), {0.f, 0.5f}, {200, 90}, {0.25f, 0.22f, 0.3f, 1},
                    {110.f + 240.f * float(i), 0});
      auto* toggle = t->AddComponent<Toggle>();
      toggle->SetGroup(tg);
      // The first choice of each group starts on. It is set without notifying, so that building
      // the panel is not taken for a choice by the player.
      toggle->SetIsOnWithoutNotify(i == 0);
      // Right of the check box the toggle draws at its left end.
      Label(w, t, "Label", captions[size_t(g)][i], 36, {0.5f, 0.5f}, {110, 90}, {40, 0});
    }
  }
  // The window's keys in battle, told once here.
  Label(w, box, "KeysTx",
        "キー操作　Space / Enter：攻撃　1〜5：技　Tab：標的\nA：自動戦闘　S：速度　D：自動進行　Esc：設定", 30,
        {0.5f, 1.f}, {860, 110}, {0, -1020}, TextAnchor::MiddleCenter, kGold);
  MakeButton(w, box, "ReviewButton", "レビュー", {0.25f, 0.f}, {380, 110}, {0, 250}, [&w] {
    if (auto* gc = Controller(w)) gc->ReviewBoxAppear();
  });
  auto* privacy = MakeButton(w, box, "PrivacyPolicyButton", "プライバシーポリシー", {0.75f, 0.f}, {380, 110}, {0, 250},
                             [&w] { PrivacyPolicyButton(w); });
  // Ten full-width characters at size 32 take about 320 units, which fits the button's 380.
  privacy->gameObject().GetComponentInChildren<Text>()->fontSize = 32;
  MakeButton(w, box, "CloseButton", "閉じる", {0.5f, 0.f}, {420, 120}, {0, 100}, [&w] {
    if (auto* gc = Controller(w)) gc->ConfigPanelAppearOrVanish(false);
  });
  panel->SetActive(false);
}

void BuildReviewAdPanel(World& w, GameObject* root) {
  auto* panel = Dimmer(w, root, "ReViewAdRePanel");
  // This box and AdReBox share the dimmer, the place and the size, so whoever opens the panel has
  // to show just one of them. Both back buttons close the panel through the same call.
  auto* review = DialogBox(w, panel, "ReviewBox", {900, 700});
  Label(w, review, "ReviewTx", "いつも遊んでいただきありがとうございます。\nよろしければレビューをお願いします。", 38,
        {0.5f, 0.65f}, {800, 300});
  MakeButton(w, review, "Button0", "レビューする", {0.3f, 0.f}, {340, 110}, {0, 110}, [&w] {
    if (auto* gc = Controller(w)) gc->ReviewPanelReview();
  });
  MakeButton(w, review, "Button1", "戻る", {0.7f, 0.f}, {340, 110}, {0, 110}, [&w] {
    if (auto* gc = Controller(w)) gc->ReviewAdPanelVanish();
  });
  auto* ad = DialogBox(w, panel, "AdReBox", {900, 700});
  Label(w, ad, "AdReTx", "", 38, {0.5f, 0.65f}, {800, 300});
  MakeButton(w, ad, "RewardYesButton", "はい", {0.3f, 0.f}, {340, 110}, {0, 110}, [&w] {
    // Two links can be missing here, the controller and the ad component it refers to weakly; in
    // either case the tap has no effect.
    if (auto* gc = Controller(w))
      if (auto admob = gc->AdmobScript.lock()) admob->RewardReloadFunk();
  });
  MakeButton(w, ad, "RewardBackButton", "戻る", {0.7f, 0.f}, {340, 110}, {0, 110}, [&w] {
    if (auto* gc = Controller(w)) gc->ReviewAdPanelVanish();
  });
  panel->SetActive(false);
}

void BuildMessagePanel(World& w, GameObject* root) {
  auto* panel = Dimmer(w, root, "MessagePanel");
  auto* box = DialogBox(w, panel, "MessageBox", {900, 600});
  // Built empty: the text has to be set before the panel is shown, as MessagePanelAppear is given
  // it.
  Label(w, box, "MessageTx", "", 36, {0.5f, 0.62f}, {820, 320});
  MakeButton(w, box, "OkButton", "OK", {0.5f, 0.f}, {300, 110}, {0, 100}, [&w] {
    if (auto* gc = Controller(w)) gc->MessagePanelVanish();
  });
  panel->SetActive(false);
}

void BuildOverlay(World& w, GameObject* owner) {
  auto* canvas = MakeCanvas(w, owner, "FadeCanvas", "FadeCanvas", 100);
  // All the panels hang under this one stretched root, so the ResolutionChangePanel on it sits
  // above the whole overlay in the tree.
  auto* root = Stretched(w, canvas, "ResolutionChangePanelObj");
  root->AddComponent<ResolutionChangePanel>();
  // Later siblings draw on top: the fade covers the scene, the panels cover the fade.
  BuildFadePanel(w, root);
  BuildDialoguePanel(w, root);
  BuildEndingPanel(w, root);
  BuildTutorialPanel(w, root);
  BuildItemTablePanel(w, root);
  BuildConfigPanel(w, root);
  BuildReviewAdPanel(w, root);
  // Has to come after the config panel: the privacy button there can raise a message without first
  // closing that panel, and an earlier sibling would be drawn beneath it.
  BuildMessagePanel(w, root);
  BuildAdPanel(w, root);
}

void BuildSoundManager(World& w, GameObject* owner) {
  auto* o = w.CreateObject("SoundManeger", owner);
  auto* sm = o->AddComponent<SoundManager>();
  // Music and effects get a source each, so that the one can be played or set without touching the
  // other.
  sm->BGMAudioSource = RefTo(o->AddComponent<AudioSource>());
  sm->SEAudioSource = RefTo(o->AddComponent<AudioSource>());
  // The clips never change: made once per process, shared by every run in it.
  static const SoundBank bank = MakeSoundBank();
  sm->BGMAudioClip = bank.BGM;
  sm->SEMapAudioClip = bank.HubSE;
  sm->SEBattleAudioClip = bank.BattleSE;
  sm->SECharaAudioClip = bank.CharacterSE;
  sm->SEEnemyAudioClip = bank.EnemySE;
}

void RegisterItemIcons(World& w) {
  auto& set = w.spriteSets["Sprite/ItemIconSet"];
  // Cleared first, so that building again in the same world does not append a second set. An
  // icon's index in the list is its item kind, 0 to 6.
  set.clear();
  for (int kind = 0; kind < kItemKinds; ++kind) set.push_back(ItemIconArt(kind));
}

}  // namespace

SpriteRef ItemIconArt(int kind) {
  const char* glyphs[] = {"刀", "袴", "足", "珠", "札", "衣", "履"};
  const Color colors[] = {{0.55f, 0.6f, 0.7f, 1}, {0.3f, 0.35f, 0.6f, 1}, {0.85f, 0.85f, 0.8f, 1},
                          {0.4f, 0.7f, 0.8f, 1},  {0.8f, 0.25f, 0.2f, 1}, {0.9f, 0.9f, 0.95f, 1},
                          {0.65f, 0.5f, 0.3f, 1}};
  // Kinds out of range get the nearest end, so 9 shows kind 6 and -1 shows kind 0. Both tables
  // above need kItemKinds entries, or the lookup runs past them.
  kind = std::clamp(kind, 0, kItemKinds - 1);
  Sprite s;
  s.name = "ItemIcon" + std::to_string(kind);
  s.shape = kind == 3 ? Sprite::Shape::Circle : Sprite::Shape::RoundRect;
  s.fill = colors[kind];
  s.outline = kGold;
  // Unlike the tutorial pictures, the sprite keeps its shape and glyph when a drawing is added.
  s.glyph = glyphs[kind];
  // The drawing of the kind when there is one; the lettered shape otherwise.
  if (auto art = EmbeddedFile("art/icons/Item" + std::to_string(kind) + ".svg")) s.svg = *art;
  return MakeSprite(s);
}

GameObject* BuildPersistentObject(World& w) {
  RegisterItemIcons(w);
  auto* o = w.CreateObject("GameController");
  // The tag must be set before the overlay is built, because the dialogue and tutorial panels find
  // this object through it.
  o->tag = "GameController";
  w.DontDestroyOnLoad(o);
  o->AddComponent<SaveJson>();
  ConnectControllerHooks(*o->AddComponent<GameController>());
  o->AddComponent<Tutorial>();
  o->AddComponent<Dialogue>();
  o->AddComponent<Admob>();
  o->AddComponent<GetItemTable>();
  // Sound and overlay become children of the object and so are kept with it across scene loads.
  // The overlay comes last, since it needs the Tutorial and Dialogue added above.
  BuildSoundManager(w, o);
  BuildOverlay(w, o);
  return o;
}

}  // namespace kagura
