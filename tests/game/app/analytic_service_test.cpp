/*
 * Checks what start-up does with analytics when scenes load: a scene event is recorded at once, a
 * dependency check is started, and its answer brings the set-up and a login event. AnalyticService
 * is a singleton that outlives the scene it was made in, so a second scene starts no second check.
 * Events pass through a writer thread and the answer arrives on a frame, so the tests flush before
 * reading the file and step frames to let the answer in. Failures are judged by the captured log.
 */
#include "game/app/analytic_service.h"

#include "tests/common/engine_fixture.h"
#include "tests/common/temp_dir.h"

#include "engine/analytics/analytics.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

#include "game/app/scene_startup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;

class AnalyticServiceTest : public testing_support::EngineTest {
 protected:
  // The body runs before the members are destroyed, so the engine shuts down while temp_ still
  // exists.
  ~AnalyticServiceTest() override { engine_.Shutdown(); }

  engine::Analytics& Install() {
    engine::Analytics::Options o;
    o.dataDir = dir_;
    return engine::Analytics::Install(engine_, std::move(o));
  }
  void LoadStartupScene(const std::string& name) {
    LoadScene(name, [](engine::Scene& s) { s.CreateObject("Startup").Add<SceneStartup>(); });
  }
  // Frames until the dependency check has answered (the writer thread is flushed each time).
  void SettleInit(engine::Analytics& a) {
    // Flushing first lets the writer finish what it holds before the frame that may deliver the
    // answer. The fixed count ends the loop even when no answer is ever acted on.
    for (int i = 0; i < 50; ++i) {
      a.Flush();
      Step();
    }
  }
  std::vector<std::string> EventNames(engine::Analytics& a) {
    a.Flush();
    std::vector<std::string> names;
    // A file that does not exist gives an empty list, while a line that is not valid JSON throws
    // and fails the test.
    std::ifstream in(dir_ / "analytics" / "events.jsonl");
    for (std::string line; std::getline(in, line);)
      names.push_back(nlohmann::json::parse(line)["event"]);
    return names;
  }

  testing_support::TempDir temp_;
  // Must stay below temp_: members are initialised in order of declaration, and this one is built
  // from it.
  fs::path dir_ = temp_ / "data";  // made by the code under test
};

TEST_F(AnalyticServiceTest, TwoScenesGiveTwoSceneEventsOneCheckAndOneLogin) {
  engine::Analytics& a = Install();
  LoadStartupScene("Main_Menu");
  SettleInit(a);
  LoadStartupScene("World_Map");
  SettleInit(a);
  EXPECT_EQ(a.DependencyChecksStarted(), 1);
  // Main_Menu comes before login because the scene event does not wait for the answer.
  EXPECT_EQ(EventNames(a), (std::vector<std::string>{"Main_Menu", "login", "World_Map"}));
  EXPECT_EQ(log_.Count("Analytic initalized"), 1);
  EXPECT_EQ(AnalyticService::Instance()->dependencyStatus, engine::DependencyStatus::Available);
  EXPECT_EQ(AnalyticService::Instance()->Object().Name(), "AnalyticService (Singleton)");
  // The set-up values are on every event after it, and they claim no account: no user id, no
  // sign-up method.
  a.Flush();
  std::ifstream in(dir_ / "analytics" / "events.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  EXPECT_TRUE(lines[0]["user_id"].is_null());
  EXPECT_TRUE(lines[1]["user_id"].is_null());
  EXPECT_TRUE(lines[2]["user_id"].is_null());
  EXPECT_EQ(lines[1]["user_properties"]["sign_up_method"], "none");
  EXPECT_EQ(lines[2]["user_properties"]["sign_up_method"], "none");
  EXPECT_EQ(a.SessionTimeout(), std::chrono::minutes(30));
}

TEST_F(AnalyticServiceTest, StartUpSetsFrameRateAndNeverSleep) {
  Install();
  // Any value but 60 would do: it shows that start-up sets the rate and does not just find it
  // there.
  engine_.Settings().targetFrameRate = 30;
  LoadStartupScene("Main_Menu");
  EXPECT_EQ(engine_.Settings().targetFrameRate, 60);
  EXPECT_EQ(engine_.Settings().sleepTimeout, -1);
}

TEST_F(AnalyticServiceTest, ASceneEventBeforeTheCheckAnsweredIsRecordedAtOnce) {
  engine::Analytics& a = Install();
  LoadStartupScene("Game_Mode_0");
  AnalyticService* service = AnalyticService::Instance();
  ASSERT_NE(service, nullptr);
  // The answer comes back at the start of a frame; none has run since the scene was built.
  EXPECT_EQ(service->dependencyStatus, engine::DependencyStatus::UnavailableOther);
  // Reading the names flushes the writer but runs no frame, so the login cannot have been added
  // yet.
  EXPECT_EQ(EventNames(a), (std::vector<std::string>{"Game_Mode_0"}));
  SettleInit(a);
  EXPECT_EQ(EventNames(a), (std::vector<std::string>{"Game_Mode_0", "login"}));
}

TEST_F(AnalyticServiceTest, UnavailableAnswerGivesOneErrorLineAndNoLogin) {
  fs::create_directories(dir_);
  // A plain file takes the name that the analytics folder needs. The temporary stream closes at
  // the end of this statement, so the file is complete before Install.
  std::ofstream(dir_ / "analytics") << "not a folder";
  engine::Analytics& a = Install();
  LoadStartupScene("Main_Menu");
  SettleInit(a);
  const auto errors = log_.Lines(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Could not resolve all analytics dependencies: UnavailableInvalid");
  // The screen's event that cannot be written adds no second line.
  a.LogEvent("World_Map");
  a.Flush();
  Step();
  EXPECT_TRUE(log_.Lines(engine::LogLevel::Warning).empty()) << log_.Lines()[1];
  EXPECT_FALSE(log_.Contains("Analytic initalized"));
  EXPECT_EQ(AnalyticService::Instance()->dependencyStatus,
            engine::DependencyStatus::UnavailableInvalid);
}

TEST_F(AnalyticServiceTest, DestroyingTheServiceBeforeTheAnswerAbandonsTheSetUpSilently) {
  engine::Analytics& a = Install();
  LoadStartupScene("Main_Menu");
  // No frame has run, so the answer is still to come and will find no service to set up.
  engine::SceneObject::Destroy(&AnalyticService::Instance()->Object());
  SettleInit(a);
  EXPECT_FALSE(log_.Contains("Analytic initalized"));
  EXPECT_FALSE(log_.Contains("Exception"));
  EXPECT_TRUE(log_.Lines(engine::LogLevel::Error).empty());
  EXPECT_EQ(EventNames(a), (std::vector<std::string>{"Main_Menu"}));
}

TEST_F(AnalyticServiceTest, StartUpAfterTheServiceIsGoneOnlyWarns) {
  Install();
  LoadStartupScene("Main_Menu");
  engine::SceneObject::Destroy(&AnalyticService::Instance()->Object());
  // Drops the lines of the first load, so the count of two belongs to the second start-up alone.
  log_.Clear();
  LoadStartupScene("World_Map");
  EXPECT_EQ(log_.Count("[Singleton] Instance 'AnalyticService' already destroyed. Returning null."),
            2);
  EXPECT_EQ(engine_.Settings().sleepTimeout, -1);
}

TEST_F(AnalyticServiceTest, WithoutAnInstalledServiceEventsStayInMemory) {
  LoadStartupScene("Main_Menu");
  engine::Analytics* a = engine_.Service<engine::Analytics>();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->EventsFile().empty());
  ASSERT_EQ(a->MemoryLines().size(), 1u);
  // No Install and no Flush here: the second line appears in memory just by running frames.
  Step(3);
  EXPECT_EQ(a->MemoryLines().size(), 2u);
}

}  // namespace
}  // namespace game
