/*
 * Tests of object and component lifetimes that run against a live engine: each builds objects in
 * the current scene, moves time on with Step, then checks hook order, handles, transforms or scene
 * contents. Recorder writes its one-off hooks to the shared g_calls, which the Lifecycle fixture
 * empties before each test, while TearDownProbe keeps a log of its own. Since destroyed components
 * are still read through plain references, those reads have to come before the next Step. The Time
 * test at the end needs no engine and drives its clock by hand.
 */
#include "tests/common/engine_fixture.h"

#include "engine/async/awaitables.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::Ref;
using engine::SceneObject;

// Shared by all Recorders, so its order is the call order across objects; the tag tells which one
// wrote an entry.
std::vector<std::string> g_calls;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
  void OnCreated() override { g_calls.push_back(tag_ + ".OnCreated"); }
  void OnActivated() override { g_calls.push_back(tag_ + ".OnActivated"); }
  void Start() override { g_calls.push_back(tag_ + ".Start"); }
  // Counted rather than logged, so exact comparisons of g_calls do not depend on how many frames
  // ran.
  void Update() override { ++updates; }
  void OnDeactivated() override { g_calls.push_back(tag_ + ".OnDeactivated"); }
  void OnDestroyed() override { g_calls.push_back(tag_ + ".OnDestroyed"); }
  int updates = 0;

 private:
  std::string tag_;
};

class Lifecycle : public testing_support::EngineTest {
 protected:
  // GoogleTest constructs a new fixture for every TEST_F, so entries left by an earlier test
  // cannot leak into this one.
  Lifecycle() { g_calls.clear(); }
};

TEST_F(Lifecycle, HooksRunInOrderAcrossFrames) {
  SceneObject& o = CurrentScene().CreateObject("o");
  auto& r = o.Add<Recorder>();
  // Both hooks have run by the time Add returns, because the object is active; Start waits for the
  // first frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnCreated", "r.OnActivated"}));
  Step();
  EXPECT_EQ(g_calls.back(), "r.Start");
  EXPECT_EQ(r.updates, 1);
  o.SetActiveFlag(false);
  Step();
  EXPECT_EQ(r.updates, 1) << "an inactive object's components do not update";
  o.SetActiveFlag(true);
  // No Step follows, so OnDeactivated and OnDestroyed must both be logged before Destroy returns.
  // Activating again first is what puts the second OnActivated and OnDeactivated pair in the list.
  SceneObject::Destroy(&o);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"r.OnCreated", "r.OnActivated", "r.Start", "r.OnDeactivated",
                                      "r.OnActivated", "r.OnDeactivated", "r.OnDestroyed"}));
}

// The child's own flag is never touched: an inactive parent alone is enough to hold back its
// hooks.
TEST_F(Lifecycle, InactiveObjectDefersOnCreatedUntilActivated) {
  SceneObject& parent = CurrentScene().CreateObject("p");
  parent.SetActiveFlag(false);
  SceneObject& child = parent.CreateChild("c");
  child.Add<Recorder>();
  EXPECT_TRUE(g_calls.empty());
  parent.SetActiveFlag(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnCreated", "r.OnActivated"}));
}

TEST_F(Lifecycle, TemplateRunsOnCreatedAfterTheWholeHierarchyExists) {
  struct Finder : Component {
    bool sawSibling = false;
    void OnCreated() override { sawSibling = Object().Find("child") != nullptr; }
  };
  engine::Template<Finder> t("T", [](SceneObject& root) {
    // Added before the child on purpose. If OnCreated ran inside Add, as it does on a live object,
    // Find would return null and sawSibling would stay false.
    root.Add<Finder>();
    root.CreateChild("child");
  });
  Finder* f = t.CreateUnder(CurrentScene().CreateObject("parent"));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->sawSibling);
  EXPECT_EQ(f->Object().Path(), "parent/T");
}

TEST_F(Lifecycle, RefTurnsNullAtDestroyAndMemoryLivesUntilNextFrameEnds) {
  SceneObject& o = CurrentScene().CreateObject("o");
  auto& r = o.Add<Recorder>();
  Ref<Recorder> ref(&r);
  Ref<SceneObject> objRef(&o);
  // A weak pointer observes the block without keeping it alive.
  std::weak_ptr<engine::LifeBlock> block = r.LifeBlockPtr();
  EXPECT_TRUE(ref);
  SceneObject::Destroy(&o);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_EQ(ref.Get(), nullptr);
  // Reads the component after its destruction, which works only because its memory outlasts the
  // current frame; it must stay ahead of Step.
  EXPECT_TRUE(r.DestroyToken().IsCancelled());
  Step(2);
  EXPECT_FALSE(ref) << "a dead handle never comes back, even after the memory is freed";
  // Either outcome is accepted, as something else may still hold the block. Testing expired first
  // keeps lock() from yielding null here.
  EXPECT_TRUE(block.expired() || !block.lock()->alive);
}

TEST_F(Lifecycle, ReparentKeepsWorldPosition) {
  SceneObject& a = CurrentScene().CreateObject("a");
  a.GetTransform().SetLocalPosition({100, 50});
  a.GetTransform().SetLocalScale(2.f);
  a.GetTransform().SetLocalRotation(90.f);
  SceneObject& b = CurrentScene().CreateObject("b");
  b.GetTransform().SetPosition({30, 40});
  // With the parent moved, turned and scaled, merely subtracting positions, giving (-70, -10),
  // would not keep b in place. A world scale of 1 under a parent of scale 2 also needs a local
  // scale of one half.
  b.SetParent(&a);
  EXPECT_NEAR(b.GetTransform().Position().x, 30.f, 1e-3);
  EXPECT_NEAR(b.GetTransform().Position().y, 40.f, 1e-3);
  EXPECT_NEAR(b.GetTransform().WorldScale().x, 1.f, 1e-4);
  const engine::Vec2 local = a.GetTransform().ToLocalPoint({30, 40});
  EXPECT_NEAR(b.GetTransform().LocalPosition().x, local.x, 1e-3);
  EXPECT_NEAR(b.GetTransform().LocalPosition().y, local.y, 1e-3);
}

TEST_F(Lifecycle, AnchorsFollowTheParentRectangle) {
  SceneObject& parent = CurrentScene().CreateObject("p");
  parent.GetTransform().SetSizeDelta({200, 100});
  SceneObject& child = parent.CreateChild("c");
  auto& t = child.GetTransform();
  t.SetAnchors({1, 1}, {1, 1});  // top-right corner
  t.SetPivot({1, 1});
  t.SetSizeDelta({20, 10});
  t.SetAnchoredPosition({0, 0});
  // The corner of a 200 by 100 parent lies (100, 50) from its centre, and the child's pivot sits
  // right on it. Widening the parent to 400 moves that to (200, 50) with no call on the child.
  EXPECT_EQ(t.LocalPosition(), (engine::Vec2{100, 50}));
  parent.GetTransform().SetSizeDelta({400, 100});
  EXPECT_EQ(t.LocalPosition(), (engine::Vec2{200, 50}));
  t.SetAnchors({0, 0}, {1, 1});  // stretch
  // With stretched anchors the delta is added to the parent's size: 400 - 20 = 380 and 100 - 20 =
  // 80.
  t.SetSizeDelta({-20, -20});
  EXPECT_EQ(t.Size(), (engine::Vec2{380, 80}));
}

TEST_F(Lifecycle, SceneLoadReplacesObjectsButKeepsPersistentOnes) {
  SceneObject& keep = CurrentScene().CreateObject("keep");
  keep.KeepAcrossSceneLoads();
  CurrentScene().CreateObject("gone");
  Ref<SceneObject> keepRef(&keep);
  LoadScene("Second", [](engine::Scene& s) { s.CreateObject("fresh").Add<Recorder>("f"); });
  EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Second");
  EXPECT_TRUE(keepRef);
  EXPECT_NE(engine_.Scenes().Find("keep"), nullptr);
  EXPECT_EQ(engine_.Scenes().Find("gone"), nullptr);
  EXPECT_NE(engine_.Scenes().FindComponent<Recorder>(), nullptr);
  EXPECT_NEAR(engine_.GetTime().TimeInScene(), 0.0, 1e-9);
}

TEST_F(Lifecycle, FindComponentSkipsInactiveUnlessAsked) {
  SceneObject& o = CurrentScene().CreateObject("o");
  SceneObject& c = o.CreateChild("c");
  c.Add<Recorder>();
  c.SetActiveFlag(false);
  EXPECT_EQ(o.FindInSubtree<Recorder>(), nullptr);
  EXPECT_NE(o.FindInSubtree<Recorder>(true), nullptr);
  EXPECT_EQ(engine_.Scenes().FindComponent<Recorder>(), nullptr);
  EXPECT_NE(engine_.Scenes().FindComponent<Recorder>(true), nullptr);
  // The upward search begins at the object itself, since the Recorder sits on c and not on its
  // parent.
  EXPECT_EQ(c.FindUpward<Recorder>(), nullptr);
  EXPECT_NE(c.FindUpward<Recorder>(true), nullptr);
}

TEST_F(Lifecycle, BoundSubscriptionsEndWithTheirComponent) {
  SceneObject& o = CurrentScene().CreateObject("o");
  auto& r = o.Add<Recorder>();
  int frames = 0;
  engine::KeepIn(engine_.EachFrame().Subscribe([&] { ++frames; }), r);
  Step(3);
  EXPECT_EQ(frames, 3);
  SceneObject::Destroy(&o);
  // A surviving subscription would bring the count to 6.
  Step(3);
  EXPECT_EQ(frames, 3);
}

// What a component still has at each step of its teardown: a running routine, a live
// subscription, a Ref to itself.
class TearDownProbe : public Component {
 public:
  std::vector<std::string> seen;

 protected:
  void OnCreated() override {
    self_ = this;
    engine::KeepIn(poke_.Subscribe([this] { ++poked_; }), *this);
    StartRoutine("wait", WaitForever());
    onCancel_ = DestroyToken().Register([this] { seen.push_back("cancelled:" + Has()); });
  }
  void OnDeactivated() override { seen.push_back("OnDeactivated:" + Has()); }
  void OnDestroyed() override { seen.push_back("OnDestroyed:" + Has()); }

 private:
  // Probes the subscription by use: Emit must raise poked_ before it returns. Each part found adds
  // a word with a leading space, so nothing left gives an empty string.
  std::string Has() {
    const int before = poked_;
    poke_.Emit();
    return std::string(IsRoutineRunning("wait") ? " routine" : "") +
           (poked_ > before ? " subscription" : "") + (self_ ? " ref" : "");
  }
  engine::AsyncOp<> WaitForever() {
    // Never true, so the routine can end only by being stopped.
    co_await engine::WaitUntil([] { return false; });
  }

  engine::Event<> poke_;
  int poked_ = 0;
  Ref<TearDownProbe> self_;
  engine::CancelRegistration onCancel_;
};

TEST_F(Lifecycle, TeardownStopsRoutinesRunsTheHooksThenDisposesNullsRefsAndCancelsLast) {
  // No entry names the routine, so it must have stopped before the first hook, while the
  // subscription and the Ref last through both hooks and are gone at cancellation.
  const std::vector<std::string> order = {"OnDeactivated: subscription ref",
                                          "OnDestroyed: subscription ref", "cancelled:"};
  for (const bool alone : {true, false}) {
    SceneObject& o = CurrentScene().CreateObject("o");
    auto& probe = o.Add<TearDownProbe>();
    if (alone) {
      SceneObject::Destroy(&probe);
    } else {
      SceneObject::Destroy(&o);
    }
    // Read before Step, while the destroyed probe's memory is still there.
    EXPECT_EQ(probe.seen, order) << (alone ? "the component alone" : "with its object");
    Step();
  }
}

TEST_F(Lifecycle, AHeldLoadWaitsWithTheOldSceneRunningAndHappensOnceReleased) {
  Recorder& old = CurrentScene().CreateObject("old").Add<Recorder>("old");
  engine_.Scenes().Register("Held", [](engine::Scene& s) { s.CreateObject("fresh"); });
  engine_.Scenes().SetLoadsHeld(true);
  auto load = engine_.Scenes().RequestSceneLoad("Held");
  Step(3);
  EXPECT_EQ(engine_.Scenes().PendingSceneName(), "Held");
  EXPECT_FALSE(load->isDone);
  // Checked before the hold is lifted, because the load then replaces the scene that owns this
  // component.
  EXPECT_GE(old.updates, 3) << "the old scene runs on meanwhile";
  engine_.Scenes().SetLoadsHeld(false);
  Step(1);
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Held");
  EXPECT_EQ(engine_.Scenes().PendingSceneName(), "");
}

TEST_F(Lifecycle, UnknownSceneNameIsRejected) {
  // The failure comes from the request itself, not later through the load handle.
  EXPECT_THROW(engine_.Scenes().RequestSceneLoad("Nope"), std::invalid_argument);
}

TEST(Time, DeltaIsClampedAndScaled) {
  engine::Time t;
  t.SetTimeScale(0.5);
  t.Advance(5.0);
  EXPECT_DOUBLE_EQ(t.UnscaledDeltaTime(), engine::Time::kMaxDelta);
  // The scale applies to the clamped delta, not to the 5.0 passed in.
  EXPECT_DOUBLE_EQ(t.DeltaTime(), engine::Time::kMaxDelta * 0.5);
  t.SetTimeScale(0);
  t.Advance(0.01);
  EXPECT_DOUBLE_EQ(t.DeltaTime(), 0.0);
  // The frame at time scale zero counts too.
  EXPECT_EQ(t.FrameCount(), 2);
}

}  // namespace
