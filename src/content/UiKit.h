#pragma once
// Small builders for the scenes' interface objects, so each layout reads as a
// list of panels, labels and buttons.
#include <functional>
#include <string>

#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura::ui {

// Palette of the game's interface: dark lacquer panels, vermilion buttons, gold text.
inline const Color kPanel{0.08f, 0.06f, 0.10f, 0.92f};
inline const Color kPanelLine{0.75f, 0.58f, 0.25f, 1.f};
// The outline of every figure and prop: dark ink.
inline const Color kInk = Color::Rgb255(27, 20, 32);
inline const Color kButton{0.62f, 0.16f, 0.12f, 1.f};
inline const Color kText{1.f, 0.96f, 0.88f, 1.f};
inline const Color kGold{0.95f, 0.80f, 0.42f, 1.f};

GameObject* Node(World& w, GameObject* parent, const std::string& name);
// A full-size child (stretched over the parent).
GameObject* Stretched(World& w, GameObject* parent, const std::string& name);
// A coloured rectangle at an anchor of the parent.
GameObject* Box(World& w, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, Color color,
                glm::vec2 position = {0, 0});
Text* Label(World& w, GameObject* parent, const std::string& name, const std::string& text, int size, glm::vec2 anchor,
            glm::vec2 boxSize, glm::vec2 position = {0, 0}, TextAnchor align = TextAnchor::MiddleCenter,
            Color color = kText);
Button* MakeButton(World& w, GameObject* parent, const std::string& name, const std::string& caption, glm::vec2 anchor,
                   glm::vec2 size, glm::vec2 position, std::function<void()> onClick, Color color = kButton);
// A root canvas; sort order decides which canvas is on top.
GameObject* MakeCanvas(World& w, GameObject* parent, const std::string& name, const std::string& tag, int order);
SpriteRef RoundPanel(Color fill, Color outline = kPanelLine);
// A plain shape, with an outline and a glyph on top when given.
SpriteRef ShapeSprite(Sprite::Shape shape, Color fill, Color outline = {0, 0, 0, 0}, const std::string& glyph = "",
                      Color glyphColor = kInk);

}  // namespace kagura::ui
