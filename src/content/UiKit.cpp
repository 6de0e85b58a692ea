/*
 * Builds interface objects for the scenes out of a few composable helpers. Each object helper
 * creates its object under the given parent, attaches the layout or canvas component, then sets
 * any visuals and returns a raw pointer for further setup. MakeButton is layered on Box,
 * RoundPanel and Label, so a change to one of those also shows in the buttons. The sprite helpers
 * fill in a Sprite description and pass it to MakeSprite.
 */
#include "content/UiKit.h"

namespace kagura::ui {

GameObject* Node(World& w, GameObject* parent, const std::string& name) {
  auto* o = w.CreateObject(name, parent);
  o->AddComponent<RectTransform>();
  return o;
}

GameObject* Stretched(World& w, GameObject* parent, const std::string& name) {
  auto* o = w.CreateObject(name, parent);
  o->AddComponent<RectTransform>()->Stretch();
  return o;
}

SpriteRef ShapeSprite(Sprite::Shape shape, Color fill, Color outline, const std::string& glyph, Color glyphColor) {
  Sprite s;
  s.shape = shape;
  s.fill = fill;
  s.outline = outline;
  s.glyph = glyph;
  s.glyphColor = glyphColor;
  return MakeSprite(s);
}

SpriteRef RoundPanel(Color fill, Color outline) {
  Sprite s;
  s.name = "panel";
  s.shape = Sprite::Shape::RoundRect;
  s.fill = fill;
  s.outline = outline;
  return MakeSprite(s);
}

GameObject* Box(World& w, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, Color color,
                glm::vec2 position) {
  auto* o = w.CreateObject(name, parent);
  o->AddComponent<RectTransform>()->Place(anchor, size, position);
  o->AddComponent<Image>()->color = color;
  return o;
}

Text* Label(World& w, GameObject* parent, const std::string& name, const std::string& text, int size, glm::vec2 anchor,
            glm::vec2 boxSize, glm::vec2 position, TextAnchor align, Color color) {
  auto* o = w.CreateObject(name, parent);
  o->AddComponent<RectTransform>()->Place(anchor, boxSize, position);
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  return t;
}

Button* MakeButton(World& w, GameObject* parent, const std::string& name, const std::string& caption, glm::vec2 anchor,
                   glm::vec2 size, glm::vec2 position, std::function<void()> onClick, Color color) {
  // The box gets plain white; the button's own colour goes into the fill of the panel sprite set
  // next.
  auto* o = Box(w, parent, name, anchor, size, {1, 1, 1, 1}, position);
  o->GetComponent<Image>()->sprite = RoundPanel(color, kGold);
  auto* b = o->AddComponent<Button>();
  // An empty handler is not registered, so a button can be built without an action.
  if (onClick) b->onClick.AddListener(std::move(onClick));
  // The caption is 45% of the button's height, capped at 48: a height of 60 gives 27, while 120
  // would give 54 and is held to 48.
  auto* label = Label(w, o, "Text", caption, int(std::min(size.y * 0.45f, 48.f)), {0.5f, 0.5f}, size);
  label->gameObject().GetComponent<RectTransform>()->Stretch();
  return b;
}

GameObject* MakeCanvas(World& w, GameObject* parent, const std::string& name, const std::string& tag, int order) {
  auto* o = w.CreateObject(name, parent);
  o->tag = tag;
  o->AddComponent<Canvas>()->sortingOrder = order;
  return o;
}

}  // namespace kagura::ui
