#include <gtest/gtest.h>

#include "platform/Lookup.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {
namespace {

// A panel with a box and a label in it, and a label of the same name outside the box.
struct Tree {
  World w;
  GameObject* panel = w.CreateObject("Panel");
  GameObject* box = w.CreateObject("Box", panel);
  GameObject* label = w.CreateObject("Label", box);
  GameObject* stray = w.CreateObject("Label", panel);
  Tree() {
    label->AddComponent<Text>();
    stray->SetAsFirstSibling();
  }
};

// Each case looks up one path and says what it finds and what is reported.
TEST(Lookup, APathFindsItsOwnObjectAndAMissIsReportedWithItsWholePath) {
  struct Case {
    const char* what;
    GameObject* (*look)(const Tree&);
    GameObject* (*expected)(const Tree&);
    std::vector<std::string> misses;
  } cases[] = {
      {"by path, not the first of that name",
       [](const Tree& t) { return Lookup(t.panel, "ui").At("Box/Label"); },
       [](const Tree& t) { return t.label; },
       {}},
      {"below a box",
       [](const Tree& t) { return Lookup(t.panel, "ui").Below("Box").At("Label"); },
       [](const Tree& t) { return t.label; },
       {}},
      {"a component",
       [](const Tree& t) {
         auto text = Lookup(t.panel, "ui").Get<Text>("Box/Label").lock();
         return text ? &text->gameObject() : nullptr;
       },
       [](const Tree& t) { return t.label; },
       {}},
      {"a missing object",
       [](const Tree& t) { return Lookup(t.panel, "ui").Below("Box").At("Title"); },
       [](const Tree&) -> GameObject* { return nullptr; },
       {"ui: Box/Title is not there"}},
      {"a missing component",
       [](const Tree& t) {
         auto image = Lookup(t.panel, "ui").Get<Image>("Box/Label").lock();
         return image ? &image->gameObject() : nullptr;
       },
       [](const Tree&) -> GameObject* { return nullptr; },
       {"ui: Box/Label has no such component"}},
      // What lies below a missing box is not reported again, path by path.
      {"below a missing box",
       [](const Tree& t) {
         const Lookup frame = Lookup(t.panel, "ui").Below("Frame");
         frame.At("Label");
         return frame.At("Title");
       },
       [](const Tree&) -> GameObject* { return nullptr; },
       {"ui: Frame is not there"}},
      {"without a root",
       [](const Tree&) { return Lookup(nullptr, "ui").At("Box"); },
       [](const Tree&) -> GameObject* { return nullptr; },
       {"ui: has no root"}},
      // A lookup made every frame is reported once.
      {"the same miss again",
       [](const Tree& t) {
         for (int frame = 0; frame < 3; ++frame) Lookup(t.panel, "ui").At("Title");
         return Lookup(t.panel, "ui").At("Box/Title");
       },
       [](const Tree&) -> GameObject* { return nullptr; },
       {"ui: Title is not there", "ui: Box/Title is not there"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tree t;
    ClearLookupMisses();
    EXPECT_EQ(c.look(t), c.expected(t));
    EXPECT_EQ(LookupMisses(), c.misses);
  }
  ClearLookupMisses();
}

}  // namespace
}  // namespace kagura
