/*
 * Builds the small pieces the hub's panels are put together from: sprites, boxes, labels, buttons,
 * counters and scrolling lists. The builders share one way of placing, so x and y run right and
 * down from the parent's top-left corner, and they hand back the new object or component for the
 * caller to adjust further. A list made here is an empty frame: its content gets a layout and a
 * Scroll carrying the list number, not the entries themselves.
 */
#include "content/HubSceneKit.h"

#include "content/EmbeddedData.h"
#include "hub/Scroll.h"
#include "platform/Layout.h"

namespace kagura::hubscene {

using namespace ui;

// --- art and shapes

SpriteRef Art(const std::string& path, const std::string& glyph) {
  Sprite s;
  s.name = path;
  // An embedded drawing replaces shape and glyph entirely. Without one the glyph is drawn in gold
  // on a dusk rounded box, so a path with no drawing still gives a visible sprite.
  if (auto text = EmbeddedFile(path)) {
    s.shape = Sprite::Shape::None;
    s.svg = *text;
  } else {
    s.shape = Sprite::Shape::RoundRect;
    s.fill = kDusk;
    s.outline = kGold;
    s.glyph = glyph;
    s.glyphColor = kGold;
  }
  return MakeSprite(s);
}

SpriteRef Badge(const std::string& glyph, Color fill, Sprite::Shape shape) {
  Sprite s;
  s.name = "badge" + glyph;
  s.shape = shape;
  s.fill = fill;
  s.outline = kGold;
  s.glyph = glyph;
  s.glyphColor = kText;
  s.glyphScale = 0.62f;
  return MakeSprite(s);
}

// --- placing by the top-left corner

GameObject* Area(World& w, GameObject* parent, const std::string& name, float x, float y, float width, float height) {
  auto* o = w.CreateObject(name, parent);
  // The layout's y grows upward, hence the minus: x 24, y 456 becomes the offset {24, -456}.
  // Anchor and pivot are both the top-left corner, so the size extends right and down from there.
  o->AddComponent<RectTransform>()->Place({0.f, 1.f}, {width, height}, {x, -y}, {0.f, 1.f});
  return o;
}

GameObject* Panel(World& w, GameObject* parent, const std::string& name, float x, float y, float width, float height,
                  Color fill) {
  auto* o = Area(w, parent, name, x, y, width, height);
  auto* img = o->AddComponent<Image>();
  img->sprite = RoundPanel(fill);
  return o;
}

Image* Picture(World& w, GameObject* parent, const std::string& name, SpriteRef sprite, float x, float y, float size) {
  auto* img = Area(w, parent, name, x, y, size, size)->AddComponent<Image>();
  img->sprite = std::move(sprite);
  // A picture laid on a button must let the tap through to it.
  img->raycastTarget = false;
  return img;
}

Text* Tx(World& w, GameObject* parent, const std::string& name, const std::string& text, int size, float x, float y,
         float width, float height, TextAnchor align, Color color) {
  auto* t = Area(w, parent, name, x, y, width, height)->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  return t;
}

Button* Btn(World& w, GameObject* parent, const std::string& name, const std::string& caption, float x, float y,
            float width, float height, std::function<void()> onClick, Color color) {
  Button* b = MakeButton(w, parent, name, caption, {0.f, 1.f}, {width, height}, {0, 0}, std::move(onClick), color);
  // MakeButton is given a zero position, so this second placement is what moves the button, by its
  // top-left corner.
  b->gameObject().GetComponent<RectTransform>()->Place({0.f, 1.f}, {width, height}, {x, -y}, {0.f, 1.f});
  return b;
}

GameObject* List(World& w, GameObject* parent, const std::string& name, float x, float y, float width, float height,
                 int scrollNo, glm::vec2 cell) {
  auto* view = Panel(w, parent, name, x, y, width, height, {0.05f, 0.04f, 0.07f, 1.f});
  auto* port = Stretched(w, view, "Viewport");
  port->GetComponent<RectTransform>()->Stretch(12, 12, 12, 12);
  port->AddComponent<RectMask>();
  auto* content = w.CreateObject("Content", port);
  auto* rt = content->AddComponent<RectTransform>();
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {0, 0};
  // The default cell {0, 0} means rows; a positive cell width selects the grid.
  if (cell.x > 0) {
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = cell;
    grid->spacing = {12, 12};
    grid->childAlignment = TextAnchor::UpperCenter;
  } else {
    auto* rows = content->AddComponent<VerticalLayoutGroup>();
    rows->spacing = kEntrySpacing;
  }
  content->AddComponent<Scroll>()->ScrollNo = scrollNo;
  view->AddComponent<ScrollRect>()->content = RefTo(rt);
  return view;
}

GameObject* Counter(World& w, GameObject* parent, const std::string& name, const std::string& label, float x, float y,
                    float width, const char* icon) {
  auto* box = Panel(w, parent, name + "Box", x, y, width, 100);
  box->GetComponent<Image>()->raycastTarget = false;
  Picture(w, box, "Icon", Art(std::string("art/icons/") + icon + ".svg", label), 12, 10, 80);
  // The label takes the plain name and the box the "Box" suffix, so a search for the name finds
  // the number. At width 480 the label spans 100 to 456, leaving 24 at the right.
  Tx(w, box, name, "0", 44, 100, 0, width - 124, 100, TextAnchor::MiddleRight, kGold);
  return box;
}

}  // namespace kagura::hubscene
