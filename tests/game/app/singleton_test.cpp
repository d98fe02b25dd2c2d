/*
 * Checks the life of a Singleton component: the first Instance call finds one placed in a scene or
 * creates one in the persistent scene, and later calls return the same one. Once a component of
 * the type is destroyed, or the engine has begun to quit, Instance returns null and logs a warning
 * at each call instead of making a replacement. That ended state belongs to one run of the engine,
 * and a new Engine starts afresh.
 */
#include "game/app/singleton.h"

#include "tests/common/engine_fixture.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Records its creation twice: the flag shows that this instance was set up, the static count how
// many were set up in the whole test.
class CountingService : public Singleton<CountingService> {
 public:
  // Static, so it outlives the engine of each test; the fixture sets it back to 0.
  static inline int creations = 0;
  bool created = false;

 protected:
  void OnCreated() override {
    created = true;
    ++creations;
  }
};

// Asks for its own instance while it is being created.
class SelfAskingService : public Singleton<SelfAskingService> {
 public:
  SelfAskingService* seenDuringOnCreated = nullptr;

 protected:
  void OnCreated() override { seenDuringOnCreated = Instance(); }
};

// Gives TypeName's helper a name that carries both a namespace and template arguments to strip.
template <class T>
struct Boxed {};

// The whole text is matched, so the type name in it must come out plain, without the namespace.
const char* kWarning = "[Singleton] Instance 'CountingService' already destroyed. Returning null.";

class SingletonTest : public testing_support::EngineTest {
 protected:
  SingletonTest() { CountingService::creations = 0; }
  int CountObjectsNamed(const std::string& name) {
    int n = 0;
    // A service can live in the active scene or in the persistent one, so both are searched. Only
    // their root objects are compared, and destroyed ones that are still listed do not count.
    for (auto* scene : {engine_.Scenes().ActiveScene(), &engine_.Scenes().PersistentScene()})
      for (const auto& r : scene->Roots())
        if (r->Alive() && r->Name() == name) ++n;
    return n;
  }
};

TEST_F(SingletonTest, FirstUseCreatesOneSurvivingObjectThatIsReturnedFromThenOn) {
  CountingService* first = CountingService::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->created);  // set up before Instance returns
  EXPECT_EQ(first->Object().Name(), "CountingService (Singleton)");
  EXPECT_EQ(first->Object().GetScene(), &engine_.Scenes().PersistentScene());
  EXPECT_EQ(CountingService::Instance(), first);

  LoadScene("Next");
  EXPECT_EQ(CountingService::Instance(), first);
  EXPECT_EQ(CountObjectsNamed("CountingService (Singleton)"), 1);
  EXPECT_EQ(CountingService::creations, 1);
  EXPECT_FALSE(log_.Contains("already destroyed"));
}

TEST_F(SingletonTest, AnInstancePlacedInASceneDiesWithItAndEveryLaterAccessWarns) {
  LoadScene("WithService",
            [](engine::Scene& s) { s.CreateObject("Services").Add<CountingService>(); });
  CountingService* placed = CountingService::Instance();
  ASSERT_NE(placed, nullptr);
  // The object keeps the name its scene gave it, which shows that Instance adopted the placed
  // component and created nothing.
  EXPECT_EQ(placed->Object().Name(), "Services");
  EXPECT_EQ(placed->Object().GetScene(), engine_.Scenes().ActiveScene());
  EXPECT_EQ(CountObjectsNamed("CountingService (Singleton)"), 0);

  LoadScene("Without");
  EXPECT_EQ(CountingService::Instance(), nullptr);
  EXPECT_EQ(CountingService::Instance(), nullptr);
  // Two calls after the scene has gone give two warnings: the message is not limited to the first
  // access.
  EXPECT_EQ(log_.Count(kWarning), 2);
  EXPECT_EQ(CountObjectsNamed("CountingService (Singleton)"), 0);
}

TEST_F(SingletonTest, DestroyingAnyComponentOfTheTypeEndsTheService) {
  CountingService* instance = CountingService::Instance();
  ASSERT_NE(instance, nullptr);
  // The stray is a second component, not the one Instance returns. Its destruction ends the
  // service all the same, although the real instance has not been destroyed.
  auto& stray = CurrentScene().CreateObject("Stray").Add<CountingService>();
  engine::SceneObject::Destroy(&stray.Object());
  EXPECT_EQ(CountingService::Instance(), nullptr);
  EXPECT_EQ(log_.Count(kWarning), 1);
}

TEST_F(SingletonTest, AComponentDestroyedBeforeTheFirstInstanceCallStillEndsTheService) {
  auto& early = CurrentScene().CreateObject("Early").Add<CountingService>();
  // Instance has not been called yet, so the end of the service is noted by the component's
  // destruction itself and not by a lookup.
  engine::SceneObject::Destroy(&early.Object());
  EXPECT_EQ(CountingService::Instance(), nullptr);
  EXPECT_EQ(log_.Count(kWarning), 1);
  EXPECT_EQ(CountObjectsNamed("CountingService (Singleton)"), 0);
}

TEST_F(SingletonTest, AfterQuitBeganInstanceIsNullWithTheWarning) {
  ASSERT_NE(CountingService::Instance(), nullptr);
  // A non-null marker that is never dereferenced: finding null afterwards proves that the quit
  // hook ran and was given null.
  CountingService* during = reinterpret_cast<CountingService*>(1);
  engine_.OnQuit([&] { during = CountingService::Instance(); });
  engine_.Shutdown();
  EXPECT_EQ(during, nullptr);
  EXPECT_EQ(CountingService::Instance(), nullptr);
  // One warning comes from the call inside the quit hook, the other from the call after Shutdown.
  EXPECT_EQ(log_.Count(kWarning), 2);
}

TEST_F(SingletonTest, ANewRunOfTheEngineStartsWithoutAnInstance) {
  ASSERT_NE(CountingService::Instance(), nullptr);
  engine::SceneObject::Destroy(&CountingService::Instance()->Object());
  EXPECT_EQ(CountingService::Instance(), nullptr);
  {
    // Instance takes no engine argument; while this second one lives, the new service is created
    // in its persistent scene, although the service had ended under the first.
    engine::Engine next;
    CountingService* fresh = CountingService::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Object().GetScene(), &next.Scenes().PersistentScene());
  }
}

TEST_F(SingletonTest, CreationCodeAskingForTheInstanceGetsTheOneBeingCreated) {
  SelfAskingService* s = SelfAskingService::Instance();
  ASSERT_NE(s, nullptr);
  // The nested call must find the component before its setup is complete; otherwise it would start
  // another creation from within the first.
  EXPECT_EQ(s->seenDuringOnCreated, s);
  EXPECT_EQ(CountObjectsNamed("SelfAskingService (Singleton)"), 1);
}

TEST_F(SingletonTest, InactiveObjectsAreNotFound) {
  auto& hidden = CurrentScene().CreateObject("Hidden");
  hidden.Add<CountingService>();
  // A component on an inactive object is passed over, so Instance creates its own object beside
  // it.
  hidden.SetActiveFlag(false);
  CountingService* s = CountingService::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Object().Name(), "CountingService (Singleton)");
}

TEST(SingletonTypeNameTest, PlainClassNameWithoutNamespacesOrTemplateArguments) {
  EXPECT_EQ(CountingService::TypeName(), "CountingService");
  // typeid names differ between compilers, so the helper is given the raw name and must yield the
  // same plain one: Boxed<int> becomes "Boxed".
  EXPECT_EQ(detail::PlainTypeName(typeid(Boxed<int>).name()), "Boxed");
  EXPECT_EQ(detail::PlainTypeName(typeid(engine::Scene).name()), "Scene");
}

}  // namespace
}  // namespace game
