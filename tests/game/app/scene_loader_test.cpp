/*
 * Checks how SceneLoader keeps its current and cached scene definitions while it asks the engine
 * for scene loads. Load records the definition at once, but the scene becomes active in a later
 * frame, so the tests step the engine before they look at the active scene. Back clears the
 * current definition, opens its exit scene if it names one, and runs its action after that scene
 * is active, or immediately without one.
 */
#include "game/app/scene_loader.h"

#include "tests/common/engine_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using game::SceneDefine;
using game::SceneLoader;

class SceneLoaderTest : public testing_support::EngineTest {
 protected:
  SceneLoaderTest() {
    // The builders are empty because the tests need no more than a registered name to load.
    // "Nowhere" is deliberately not among them.
    for (const char* n : {"Main_Menu", "World_Map", "Game_Mode_0"})
      engine_.Scenes().Register(n, [](engine::Scene&) {});
  }
  std::string Active() { return engine_.Scenes().ActiveSceneName(); }
};

TEST_F(SceneLoaderTest, LoadRecordsCurrentAndCachedScenes) {
  auto a = std::make_shared<SceneDefine>("World_Map", "Main_Menu");
  auto def = std::make_shared<SceneDefine>("Game_Mode_0");
  SceneLoader::Load(a, true);
  // Passing false leaves the cached scene alone, so it stays at a while the current one moves on
  // to def. Both requests fall before a single Step, so World_Map never shows up as the active
  // scene here.
  SceneLoader::Load(def, false);
  EXPECT_EQ(SceneLoader::CurrentScene(), def);
  EXPECT_EQ(SceneLoader::LastCacheScene(), a);
  Step();
  EXPECT_EQ(Active(), "Game_Mode_0") << "the newest request wins";
}

TEST_F(SceneLoaderTest, BackOpensTheExitSceneThenRunsTheActionOnce) {
  int ran = 0;
  std::string activeWhenRan;
  auto def = std::make_shared<SceneDefine>("World_Map", "Main_Menu", nullptr, [&] {
    ++ran;
    activeWhenRan = Active();
  });
  SceneLoader::Load(def);
  Step(2);
  SceneLoader::Back();
  // The exit scene is still pending at this point; the action has to wait until Main_Menu is
  // active, which activeWhenRan records.
  EXPECT_EQ(ran, 0);
  Step(3);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(activeWhenRan, "Main_Menu");
  EXPECT_EQ(SceneLoader::CurrentScene(), nullptr);
  EXPECT_EQ(SceneLoader::LastCacheScene(), def);
}

TEST_F(SceneLoaderTest, BackWithoutExitSceneRunsTheActionAtOnce) {
  int ran = 0;
  SceneLoader::Load(std::make_shared<SceneDefine>("World_Map", "", nullptr, [&] { ++ran; }));
  Step(2);
  SceneLoader::Back();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(SceneLoader::CurrentScene(), nullptr);
  Step(2);
  EXPECT_EQ(Active(), "World_Map");
}

TEST_F(SceneLoaderTest, BackWithNothingCurrentAndNullLoadDoNothing) {
  SceneLoader::Back();
  Step(2);
  EXPECT_EQ(Active(), "Test");
  SceneLoader::Load(nullptr, true);
  EXPECT_EQ(SceneLoader::CurrentScene(), nullptr);
  EXPECT_EQ(SceneLoader::LastCacheScene(), nullptr);
  Step(2);
  EXPECT_EQ(Active(), "Test");
}

TEST_F(SceneLoaderTest, AnUnknownSceneIsLoggedOnceAndNotThrown) {
  auto def = std::make_shared<SceneDefine>("Nowhere");
  EXPECT_NO_THROW(SceneLoader::Load(def));
  // The definition is recorded as current even though its load was refused.
  EXPECT_EQ(SceneLoader::CurrentScene(), def);
  EXPECT_EQ(log_.Count("Nowhere"), 1);
  EXPECT_EQ(log_.Lines(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
