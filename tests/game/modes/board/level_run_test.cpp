// How a game-mode scene's run of levels ends when something is missing or goes away: a missing
// location, a scene without its board controller, leaving the scene mid-level, and a board
// controller destroyed while the scene stays. The same for every mode.
#include "tests/common/engine_fixture.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/prefs_store.h"
#include "engine/store/resource_store.h"

#include "game/framework/task_queue_game_controller.h"
#include "game/modes/board/board_controller.h"
#include "game/modes/mode0/drag_animal_task_queue_loader.h"
#include "game/modes/mode1/drag_animal_part_task_queue_loader.h"
#include "game/modes/mode2/drag_animal_part_color_task_queue_loader.h"
#include "game/scenes/scenes.h"
#include "game/worldmap/world_map_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs the same four endings of a level run against three game modes, each described by its scene
// name, the task name it logs and two scene builders. The fixture provides the stores and the map
// selection before a test loads its scene, and a test that needs other values sets them before
// loading. Results are read from the log: how often a task reports OnStart, Logic and OnCompleted,
// whether the queue reports completion, and how many errors appear. Together these tell a run that
// finished from one that was cancelled or broke off.
struct Mode {
  std::string scene;
  std::string task;  ///< the task's name in the log
  std::function<void(engine::Scene&)> build;
  /// Only the task queue and the mode's loader, as a scene that lacks its board controller.
  std::function<void(engine::Scene&)> buildWithoutBoard;
};

// GoogleTest prints a parameter through this operator, so failures name the scene.
std::ostream& operator<<(std::ostream& o, const Mode& m) { return o << m.scene; }

template <class Loader>
std::function<void(engine::Scene&)> QueueOnly() {
  // The loader sits on a child of the queue controller's object, and nothing here adds a board
  // controller.
  return [](engine::Scene& scene) {
    engine::SceneObject& controller = scene.CreateObject("GameController");
    controller.Add<game::TaskQueueGameController>();
    controller.CreateChild("TaskLoader").Add<Loader>();
  };
}

class LevelRun : public testing_support::EngineTest, public testing::WithParamInterface<Mode> {
 protected:
  LevelRun() {
    engine_.Provide(std::make_shared<engine::PrefsStore>());
    engine_.Provide(std::make_shared<engine::ResourceStore>(PUZZLEZOO_ASSETS_DIR));
    // Played before: no cat introduction, the board opens 3.5 s after the scene starts.
    game::WorldMapController::SetSelectedWorldMap("Map_Home");
    game::WorldMapController::SetSelectedStartAnimal("");
    game::WorldMapController::SetDesiredGameScene(GetParam().scene);
  }
  // Marks the map as already played for the three modes, so a caller need not know which one is
  // under test. The keys are controller name, dash, map, such as
  // "DragAnimalTaskController-Map_Home". Call it before LoadScene, so the marks are there when the
  // board starts.
  void SkipIntroductions() {
    for (const char* c : {"DragAnimalTaskController", "DragAnimalPartTaskController",
                          "DragAnimalPartColorTaskController"})
      engine::Prefs().SetInt(std::string(c) + "-Map_Home", 1);
  }
  int Count(const std::string& text) { return log_.Count(text); }
  int Errors() { return static_cast<int>(log_.Lines(engine::LogLevel::Error).size()); }
};

TEST_P(LevelRun, AMissingLocationPlaysNothingAndCompletesTheGame) {
  // Replaces the constructor's Map_Home, which works because the scene is loaded only on the next
  // line.
  game::WorldMapController::SetSelectedWorldMap("Map_Nowhere");
  LoadScene(GetParam().scene, GetParam().build);
  StepSeconds(2.5);
  EXPECT_EQ(Count("Load world map asset from path WorldMap/Map_Nowhere"), 1);
  EXPECT_EQ(Count(GetParam().task + " OnStart"), 0);
  EXPECT_EQ(Count("TaskQueueGameController Completed"), 1);
  EXPECT_EQ(Errors(), 0);
  // Comparing the whole list also fails on a second, unexpected warning.
  EXPECT_EQ(log_.Lines(engine::LogLevel::Warning),
            std::vector<std::string>{"No location 'Map_Nowhere' to play"});
}

TEST_P(LevelRun, ASceneWithoutItsBoardLogsOneErrorAndEndsTheRun) {
  LoadScene(GetParam().scene, GetParam().buildWithoutBoard);
  StepSeconds(4);
  // The task starts but breaks off before its Logic line. Exactly one error shows the queue
  // neither retries nor moves on to further levels that would fail the same way.
  EXPECT_EQ(Count(GetParam().task + " OnStart"), 1);
  EXPECT_EQ(Errors(), 1) << testing::PrintToString(log_.Lines());
  EXPECT_EQ(Count(GetParam().task + " Logic"), 0);
  EXPECT_EQ(Count("TaskQueueGameController Completed"), 0);
}

TEST_P(LevelRun, LeavingTheSceneMidLevelCancelsTheRunWithoutCompletingIt) {
  SkipIntroductions();
  LoadScene(GetParam().scene, GetParam().build);
  // With the introductions skipped the board opens after about 3.5 s, so at 6 s the level is in
  // play and waiting for a drop. The assertion on Logic stops the test if that point was not
  // reached.
  StepSeconds(6);
  ASSERT_EQ(Count(GetParam().task + " Logic"), 1);
  LoadScene("Elsewhere");
  StepSeconds(1);
  // Leaving is an ordinary cancellation: it is logged once under this name and does not count as
  // an error.
  EXPECT_EQ(Count("OperationCanceledException"), 1);
  EXPECT_EQ(Count(GetParam().task + " OnCompleted"), 0);
  EXPECT_EQ(Errors(), 0);
}

TEST_P(LevelRun, ABoardDestroyedWhileTheSceneStaysEndsTheRunInsteadOfPlayingOn) {
  SkipIntroductions();
  LoadScene(GetParam().scene, GetParam().build);
  StepSeconds(6);
  ASSERT_EQ(Count(GetParam().task + " Logic"), 1);
  // Only the board's object goes; the scene and its task queue stay, so unlike leaving the scene
  // this must end in one logged error.
  engine::SceneObject::Destroy(&engine_.Scenes().FindComponent<game::BoardController>()->Object());
  StepSeconds(2);
  EXPECT_EQ(Count(GetParam().task + " OnCompleted"), 0) << "the level was not played";
  EXPECT_EQ(Count(GetParam().task + " OnStart"), 1) << "no next level on a missing board";
  EXPECT_EQ(Errors(), 1) << testing::PrintToString(log_.Lines());
  EXPECT_EQ(Count("TaskQueueGameController Completed"), 0);
}

// The last argument names each case after its scene, for example Game_Mode_0. GoogleTest needs
// these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, LevelRun,
    testing::Values(Mode{"Game_Mode_0", "DragAnimalTask", game::scenes::BuildGameMode0,
                         QueueOnly<game::DragAnimalTaskQueueLoader>()},
                    Mode{"Game_Mode_1", "DragAnimalPartTask", game::scenes::BuildGameMode1,
                         QueueOnly<game::DragAnimalPartTaskQueueLoader>()},
                    Mode{"Game_Mode_2", "DragAnimalPartColorTask", game::scenes::BuildGameMode2,
                         QueueOnly<game::DragAnimalPartColorTaskQueueLoader>()}),
    [](const testing::TestParamInfo<Mode>& p) { return p.param.scene; });

}  // namespace
