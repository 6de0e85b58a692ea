#pragma once
// The hub scene's building blocks: its palette and rows, and small builders that
// place interface objects by their top-left corner in canvas units of the
// portrait reference (1080 × 1920), measured from the top of the safe area.
#include <functional>
#include <string>

#include "content/UiKit.h"
#include "hub/MapController.h"

namespace kagura::hubscene {

using Map = Ref<MapController>;

using ui::kInk;
inline const Color kDusk = Color::Rgb255(42, 33, 64);
inline const Color kTab = Color::Rgb255(47, 74, 58);
inline const Color kQuiet = Color::Rgb255(64, 58, 80);
inline const Color kOpaquePanel = {ui::kPanel.r, ui::kPanel.g, ui::kPanel.b, 1.f};
inline const Color kSamuraiBlue = Color::Rgb255(43, 79, 156);
inline const Color kMaidenRed = Color::Rgb255(184, 50, 42);
inline const Color kHint = {0.85f, 0.8f, 0.75f, 1.f};

// The rows of the screen.
inline constexpr float kTitleBarH = 112;           // always shown: the title, the day, the settings
inline constexpr float kUpUiY = 122, kBarY = 236;  // counters and treasure boxes, then the power-up bar
inline constexpr float kPanelY = 336;              // the panels start under the bar
inline constexpr float kTabsY = 350, kListY = 456, kListH = 640, kDataY = 1106, kDataH = 650, kBackY = 1776;
// One list entry: 150 units tall with 10 between, 160 per entry.
inline constexpr float kEntryHeight = 150.f, kEntrySpacing = 10.f;

// The drawing at a path below data/, or a lettered stand-in shape when there is none.
SpriteRef Art(const std::string& path, const std::string& glyph = "");
SpriteRef Badge(const std::string& glyph, Color fill, Sprite::Shape shape = Sprite::Shape::Circle);
GameObject* Area(World& w, GameObject* parent, const std::string& name, float x, float y, float width, float height);
GameObject* Panel(World& w, GameObject* parent, const std::string& name, float x, float y, float width, float height,
                  Color fill = ui::kPanel);
Image* Picture(World& w, GameObject* parent, const std::string& name, SpriteRef sprite, float x, float y, float size);
Text* Tx(World& w, GameObject* parent, const std::string& name, const std::string& text, int size, float x, float y,
         float width, float height, TextAnchor align = TextAnchor::MiddleLeft, Color color = ui::kText);
Button* Btn(World& w, GameObject* parent, const std::string& name, const std::string& caption, float x, float y,
            float width, float height, std::function<void()> onClick, Color color = ui::kButton);
// A scrolling list: the view clips a viewport whose content holds the entries in rows
// (or in a grid of cells), built by the list number's builder.
GameObject* List(World& w, GameObject* parent, const std::string& name, float x, float y, float width, float height,
                 int scrollNo, glm::vec2 cell = {0, 0});
// A counter in a box: an icon and the number.
GameObject* Counter(World& w, GameObject* parent, const std::string& name, const std::string& label, float x, float y,
                    float width, const char* icon);

// A button that calls one operation of the hub's controller.
inline std::function<void()> Call(const Map& map, void (MapController::*op)()) {
  return [map, op] {
    if (auto m = map.lock()) ((*m).*op)();
  };
}

template <class A>
std::function<void()> Call(const Map& map, void (MapController::*op)(A), A arg) {
  return [map, op, arg] {
    if (auto m = map.lock()) ((*m).*op)(arg);
  };
}

// The panels (HubScenePanels.cpp), in the order they are stacked.
void BuildEquipPanel(World& w, GameObject* root, const Map& map);
void BuildSkillPanel(World& w, GameObject* root, const Map& map);
void BuildShopPanel(World& w, GameObject* root, const Map& map);
void BuildLaterPanels(World& w, GameObject* root, const Map& map);
void BuildItemBoxPanel(World& w, GameObject* root, const Map& map);
void BuildBattlePanel(World& w, GameObject* root, const Map& map);

}  // namespace kagura::hubscene
