/*
 * Steps a World by hand and checks what game code can observe: the order of lifecycle calls, when
 * destruction and scene loads take hold, lookups by path, tag and type, sibling order, and
 * transform maths. The lifecycle tests share one pattern: small components append strings to a
 * vector that the test holds, and the test reads it back after stepping. Destroy and LoadScene
 * finish only at the end of a step, so their tests check once before stepping and once after.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/World.h"

namespace kagura {
namespace {

// Records the order of the lifecycle calls it receives.
class Probe : public Component {
 public:
  // AddComponent passes its arguments on to here. The default id gives entries such as "p.Start";
  // tests that must tell probes apart pass their own.
  explicit Probe(std::vector<std::string>* log, std::string id = "p") : log_(log), id_(std::move(id)) {}
  void Start() override { log_->push_back(id_ + ".Start"); }
  void Update() override { log_->push_back(id_ + ".Update"); }
  void FixedUpdate() override { log_->push_back(id_ + ".Fixed"); }
  void LateUpdate() override { log_->push_back(id_ + ".Late"); }
  void OnDestroy() override { log_->push_back(id_ + ".Destroy"); }

 private:
  std::vector<std::string>* log_;
  std::string id_;
};

TEST(Lifecycle, StartRunsOnceBeforeFirstUpdateThenFixedUpdateLate) {
  World w;
  std::vector<std::string> log;
  w.CreateObject("a")->AddComponent<Probe>(&log);
  w.time.fixedDeltaTime = 1.f / 30.f;  // exactly one fixed step per frame
  w.StepFrames(2);
  // One Start, then three calls for each of two frames: 1 + 2 * 3 = 7 entries. FixedUpdate comes
  // before Update within a frame.
  std::vector<std::string> want{"p.Start", "p.Fixed", "p.Update", "p.Late", "p.Fixed", "p.Update", "p.Late"};
  EXPECT_EQ(log, want);
}

TEST(Lifecycle, InactiveObjectStartsOnlyWhenShown) {
  World w;
  std::vector<std::string> log;
  auto* o = w.CreateObject("a");
  // Hidden before the component is added, so there is no moment at which the probe could start
  // early.
  o->SetActive(false);
  o->AddComponent<Probe>(&log);
  w.StepFrames(2);
  EXPECT_TRUE(log.empty());
  o->SetActive(true);
  w.Step(1.f / 30.f);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "p.Start");
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  World w;
  std::vector<std::string> log;
  struct Spawner : Component {
    std::vector<std::string>* log;
    bool done = false;
    void Update() override {
      // Without this guard every frame would add another child.
      if (done) return;
      done = true;
      world().CreateObject("child")->AddComponent<Probe>(log, "c");
    }
  };
  auto* s = w.CreateObject("s")->AddComponent<Spawner>();
  // Must be set before the first Step, since Update passes it on to the child's probe.
  s->log = &log;
  w.Step(1.f / 30.f);
  // The child was created during this step's Update, and it must not get a LateUpdate in that
  // frame without having started.
  EXPECT_TRUE(log.empty());
  w.Step(1.f / 30.f);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "c.Start");
}

// Each link's Start adds the next link on a child object.
struct Chain : Component {
  // Filled in after AddComponent returns, so Start must not run inside AddComponent: it would
  // write through null.
  std::vector<std::string>* log = nullptr;
  // Links still to be added below this one; 0 ends the chain, so a head with 40 makes 41 links.
  int left = 0;
  void Start() override {
    log->push_back("start" + std::to_string(left));
    if (left == 0) return;
    auto* next = world().CreateObject("link", &gameObject())->AddComponent<Chain>();
    next->log = log;
    next->left = left - 1;
  }
  void Update() override { log->push_back("update" + std::to_string(left)); }
};

TEST(Lifecycle, ComponentsAddedByStartStartInTheSameFrameHoweverDeep) {
  World w;
  std::vector<std::string> log;
  auto* head = w.CreateObject("head")->AddComponent<Chain>();
  head->log = &log;
  head->left = 40;
  w.Step(1.f / 30.f);
  // Every link started, in chain order, before the first update; then each updated once.
  ASSERT_EQ(log.size(), 82u);
  // log[0] is "start40" and log[40] is "start0". The 41 updates fill entries 41 to 81; their order
  // is not checked.
  for (int i = 0; i <= 40; ++i) EXPECT_EQ(log[size_t(i)], "start" + std::to_string(40 - i)) << i;
}

// EXPECT_DEATH runs the block in a child process and matches the text against its error output.
// The limit on nested starts must let the 41 links of the test above through and still stop this
// chain.
TEST(LifecycleDeathTest, StartsThatNeverStopAddingStopTheProgram) {
  EXPECT_DEATH(
      {
        World w;
        std::vector<std::string> log;
        auto* head = w.CreateObject("head")->AddComponent<Chain>();
        head->log = &log;
        head->left = 1 << 30;
        w.Step(1.f / 30.f);
      },
      "kept adding components");
}

TEST(Destroy, TakesEffectAtEndOfFrameAndClearsHandles) {
  World w;
  std::vector<std::string> log;
  auto* parent = w.CreateObject("parent");
  auto* child = w.CreateObject("child", parent);
  child->AddComponent<Probe>(&log);
  Ref<GameObject> handle = child->handle();
  w.Step(1.f / 30.f);
  // Only the parent is named; the handle and the probe belong to the child, so the checks below
  // show that the whole branch goes.
  w.Destroy(parent);
  EXPECT_FALSE(handle.expired()) << "still there until the frame ends";
  EXPECT_EQ(w.Find("parent/child"), nullptr) << "but no longer found";
  w.Step(1.f / 30.f);
  EXPECT_TRUE(handle.expired());
  // Being last in the log also means that no update reached the probe after OnDestroy.
  EXPECT_EQ(log.back(), "p.Destroy");
  EXPECT_TRUE(w.roots().empty());
}

TEST(Scenes, LoadKeepsOnlyPersistentObjects) {
  World w;
  int built = 0;
  w.RegisterScene("Battle", [&](World& world) {
    ++built;
    world.CreateObject("Stage");
  });
  auto* keep = w.CreateObject("Keep");
  w.CreateObject("Child", keep);
  // Only the root is marked; its child has to survive by belonging to it.
  w.DontDestroyOnLoad(keep);
  w.CreateObject("Old");
  w.LoadScene("Battle");
  EXPECT_EQ(built, 0) << "loads at the end of the frame";
  EXPECT_NE(w.Find("Old"), nullptr);
  w.Step(1.f / 30.f);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(w.Find("Old"), nullptr);
  EXPECT_NE(w.Find("Keep/Child"), nullptr);
  EXPECT_NE(w.Find("Stage"), nullptr);
  EXPECT_EQ(w.activeScene(), "Battle");
}

TEST(Resources, InstantiateByPathUnderParent) {
  World w;
  // The builder returns the root of what it made, which Instantiate hands back, and must attach it
  // to the given parent itself.
  w.RegisterResource("Enemy/Oni", [](World& world, GameObject* parent) {
    auto* o = world.CreateObject("Oni", parent);
    world.CreateObject("ECanvas", o);
    return o;
  });
  auto* box = w.CreateObject("CharacterBox");
  auto* oni = w.Instantiate("Enemy/Oni", box);
  ASSERT_NE(oni, nullptr);
  EXPECT_EQ(oni->parent(), box);
  EXPECT_EQ(w.Find("CharacterBox/Oni/ECanvas"), oni->Find("ECanvas"));
  EXPECT_EQ(w.Instantiate("Enemy/Missing"), nullptr);
}

TEST(Find, ByTagAndByPath) {
  World w;
  auto* root = w.CreateObject("FadeCanvas");
  root->tag = "FadeCanvas";
  auto* panel = w.CreateObject("ResolutionChangePanelObj", root);
  auto* dlg = w.CreateObject("DialoguePanel", panel);
  dlg->tag = "Dialogue";
  EXPECT_EQ(w.FindWithTag("FadeCanvas"), root);
  EXPECT_EQ(w.FindWithTag("Dialogue"), dlg);
  // A path searched from an object leaves out that object's own name, while one searched from the
  // World begins with the root's name.
  EXPECT_EQ(root->Find("ResolutionChangePanelObj/DialoguePanel"), dlg);
  EXPECT_EQ(w.Find("FadeCanvas/ResolutionChangePanelObj/DialoguePanel"), dlg);
  EXPECT_EQ(root->Find("ResolutionChangePanelObj/Nope"), nullptr);
  EXPECT_EQ(root->Find(""), nullptr);
  // Hiding the panel leaves the dialogue's own flag on, so activeSelf stays true while
  // activeInHierarchy turns false.
  panel->SetActive(false);
  EXPECT_EQ(w.FindWithTag("Dialogue"), nullptr) << "hidden objects are not found by tag";
  EXPECT_FALSE(dlg->activeInHierarchy());
  EXPECT_TRUE(dlg->activeSelf());
}

TEST(Hierarchy, SiblingOrderAndChildIndex) {
  World w;
  auto* p = w.CreateObject("p");
  auto* a = w.CreateObject("a", p);
  auto* b = w.CreateObject("b", p);
  auto* c = w.CreateObject("c", p);
  EXPECT_EQ(c->GetSiblingIndex(), 2);
  // The order goes from a, b, c to b, c, a, and SetAsFirstSibling below makes it c, b, a.
  a->SetAsLastSibling();
  EXPECT_EQ(p->GetChild(0), b);
  EXPECT_EQ(p->GetChild(2), a);
  c->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), c);
  EXPECT_EQ(p->GetChild(3), nullptr);
  EXPECT_EQ(p->GetChild(-1), nullptr);
}

// Compares each component within 1e-4, since rotations leave small rounding errors; a failure
// prints the actual value.
void ExpectNear(glm::vec3 a, glm::vec3 b) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f))) << a.x << "," << a.y << "," << a.z;
}

TEST(Transform, WorldPositionThroughParentsAndReparenting) {
  World w;
  auto* p = w.CreateObject("p");
  p->transform.localPosition = {10, 0, 0};
  p->transform.SetEulerAngles({0, 90, 0});
  p->transform.localScale = glm::vec3(2.f);
  auto* c = w.CreateObject("c", p);
  // Scaled by 2 this is (0, 0, 2), turned it is (2, 0, 0), and the parent's position brings it to
  // (12, 0, 0).
  c->transform.localPosition = {0, 0, 1};
  // Turned 90° about Y, +Z of the parent points along +X.
  ExpectNear(c->transform.position(), {12, 0, 0});
  // With true the world placement is kept, so the parent's scale of 2 moves into the local scale.
  c->SetParent(nullptr, true);
  ExpectNear(c->transform.position(), {12, 0, 0});
  ExpectNear(c->transform.localScale, glm::vec3(2.f));
  // With false the local values are kept and the object moves in the world: (12, 0, 0) now lands
  // at (10, 0, -24).
  c->SetParent(p, false);
  ExpectNear(c->transform.localPosition, {12, 0, 0});
  // Takes a world position, so it has to undo the parent's turn and scale: the local position
  // becomes (0, 2.5, 0).
  c->transform.SetPosition({10, 5, 0});
  ExpectNear(c->transform.position(), {10, 5, 0});
}

TEST(Transform, EulerRoundTripAndLookAt) {
  World w;
  auto* o = w.CreateObject("o");
  // The angles stay well clear of 90 degrees, where different triples can describe the same
  // rotation and the round trip would not be unique.
  o->transform.SetEulerAngles({30, 45, 10});
  ExpectNear(o->transform.eulerAngles(), {30, 45, 10});
  o->transform.localPosition = {0, 0, 0};
  o->transform.LookAt({5, 0, 0});
  ExpectNear(o->transform.forward(), {1, 0, 0});
  o->transform.LookAt({0, 0, -3});
  ExpectNear(o->transform.forward(), {0, 0, -1});
  o->transform.LookAt({0, 0, 0});  // at itself: unchanged
  ExpectNear(o->transform.forward(), {0, 0, -1});
}

TEST(Components, AddAndGetByType) {
  World w;
  std::vector<std::string> log;
  auto* o = w.CreateObject("o");
  auto* child = w.CreateObject("c", o);
  auto* probe = child->AddComponent<Probe>(&log);
  EXPECT_EQ(child->GetComponent<Probe>(), probe);
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(o->GetComponentInChildren<Probe>(), probe);
  // The search upwards begins at the object itself, so the child finds its own probe.
  EXPECT_EQ(child->GetComponentInParent<Probe>(), probe);
  Ref<Probe> ref = RefTo(probe);
  w.Destroy(child);
  w.Step(1.f / 30.f);
  EXPECT_TRUE(ref.expired());
}

// Hidden branches are skipped unless asked for; the owner of a kind is the first one
// found, shown or not, and the next one once it is going away.
TEST(Components, FoundThroughTheTreeAndTheOwnerOfAKind) {
  World w;
  std::vector<std::string> log;
  auto* hidden = w.CreateObject("hidden", w.CreateObject("a"));
  auto* deep = w.CreateObject("deep", hidden);
  auto* first = deep->AddComponent<Probe>(&log, "first");
  auto* second = w.CreateObject("b")->AddComponent<Probe>(&log, "second");
  hidden->SetActive(false);
  // Only "hidden" was switched off; the probe two levels down is skipped because an ancestor is
  // inactive.
  EXPECT_EQ(w.FindComponents<Probe>(), std::vector<Probe*>{second});
  EXPECT_EQ(w.FindComponents<Probe>(true), (std::vector<Probe*>{first, second}));
  EXPECT_EQ(w.FindOwner<Probe>(), first);
  // Ownership passes on at once, before the step that actually removes the object.
  w.Destroy(deep);
  EXPECT_EQ(w.FindOwner<Probe>(), second) << "one going away is no owner";
  w.Step(1.f / 30.f);
  EXPECT_EQ(w.FindOwner<Probe>(), second);
  w.Destroy(&second->gameObject());
  w.Step(1.f / 30.f);
  EXPECT_EQ(w.FindOwner<Probe>(), nullptr);
}

}  // namespace
}  // namespace kagura
