/*
 * Drives single tasks and the controller that plays a queue of them, using a task whose phases
 * write their names to a shared log and keep the tokens they were handed. The first group calls
 * Run directly and looks at phase order, cancellation and errors. The second puts a controller
 * with a child loader into a scene and steps the clock past a two-second start delay. Those tests
 * read two records: log, filled by the tasks, and log_, the engine's own log lines.
 */
#include "tests/common/engine_fixture.h"

#include "engine/async/awaitables.h"
#include "engine/async/operation_canceled.h"
#include "engine/core/scene_object.h"

#include "game/framework/game_task.h"
#include "game/framework/task_queue_game_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::AsyncOp;
using engine::CancelSource;
using engine::CancelToken;

/// A task whose phases record themselves; TaskLogic waits until `finish` is set (on the token).
class RecordingTask : public game::GameTask {
 public:
  // The log is held by reference, so it has to outlive the task. Several tasks can share one log,
  // which is how the queue tests see the order between tasks.
  RecordingTask(std::string name, std::vector<std::string>& log, bool waitInLogic = false)
      : name_(std::move(name)), log_(log), wait_(waitInLogic) {}
  std::vector<CancelToken> tokens;
  bool finish = false;
  // Has to be set before Run, because the logic reads it as soon as it starts.
  bool failInLogic = false;

 protected:
  AsyncOp<> OnStart(CancelToken t) override {
    tokens.push_back(t);
    log_.push_back(name_ + ".OnStart");
    co_return;
  }
  AsyncOp<> TaskLogic(CancelToken t) override {
    tokens.push_back(t);
    log_.push_back(name_ + ".TaskLogic");
    if (failInLogic) throw std::runtime_error("logic broke");
    // The token goes into the wait, so a cancel ends it by exception even though finish stays
    // false. The predicate reads this task, which must stay alive while it is suspended.
    if (wait_) co_await engine::WaitUntil([this] { return finish; }, t);
  }
  AsyncOp<> OnCompleted(CancelToken t) override {
    tokens.push_back(t);
    log_.push_back(name_ + ".OnCompleted");
    co_return;
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
  bool wait_;
};

class GameTaskRun : public testing_support::EngineTest {
 protected:
  std::vector<std::string> log;
};

// No phase suspends here, so the whole run happens inside the call to Run and no frame has to be
// stepped.
TEST_F(GameTaskRun, ImmediatePhasesCompleteBeforeRunReturnsWithOneLinkedToken) {
  RecordingTask task("t", log);
  CancelSource external;
  auto run = task.Run(external.Token());
  EXPECT_TRUE(run.IsDone());
  EXPECT_FALSE(run.Failed());
  EXPECT_EQ(log, (std::vector<std::string>{"t.OnStart", "t.TaskLogic", "t.OnCompleted"}));
  ASSERT_EQ(task.tokens.size(), 3u);
  EXPECT_EQ(task.tokens[0], task.tokens[1]);
  EXPECT_EQ(task.tokens[1], task.tokens[2]);
  EXPECT_FALSE(task.tokens[0] == external.Token()) << "phases get the linked token";
  // Cancelling after the end shows that the link is cut once the run is over: the token the task
  // kept no longer follows the external source.
  external.Cancel();
  EXPECT_FALSE(task.tokens[0].IsCancelled()) << "the linked source was disposed";
}

// The cancel reaches the linked token at once, while the suspended logic is given a frame to
// resume before its result is read. OnStart and TaskLogic are logged, OnCompleted is not.
TEST_F(GameTaskRun, ExternalCancelWhileLogicWaitsFailsAndSkipsCompletion) {
  RecordingTask task("t", log, true);
  CancelSource external;
  auto run = task.Run(external.Token());
  Step(3);
  external.Cancel();
  EXPECT_TRUE(task.tokens[0].IsCancelled());
  Step();
  ASSERT_TRUE(run.Failed());
  EXPECT_THROW(std::rethrow_exception(run.Error()), engine::OperationCanceled);
  EXPECT_EQ(log, (std::vector<std::string>{"t.OnStart", "t.TaskLogic"}));
}

// The exception is stored in the returned operation and not thrown out of Run. It keeps its type,
// and OnCompleted is skipped just as it is after a cancel.
TEST_F(GameTaskRun, OrdinaryErrorInLogicPropagatesUnchanged) {
  RecordingTask task("t", log);
  task.failInLogic = true;
  auto run = task.Run({});
  ASSERT_TRUE(run.Failed());
  EXPECT_THROW(std::rethrow_exception(run.Error()), std::runtime_error);
  EXPECT_EQ(log.back(), "t.TaskLogic");
}

TEST_F(GameTaskRun, CancelBeforeRunHandsEveryPhaseACancelledToken) {
  RecordingTask task("t", log);
  // A cancel made before Run is remembered. Run does not refuse to start; it is up to each phase
  // to look at its token.
  task.Cancel();
  auto run = task.Run({});
  EXPECT_TRUE(run.IsDone());
  EXPECT_FALSE(run.Failed()) << "phases that ignore the token run to their end";
  ASSERT_EQ(task.tokens.size(), 3u);
  for (const auto& t : task.tokens) EXPECT_TRUE(t.IsCancelled());
}

/// A loader that hands out a fixed queue.
class FixedLoader : public game::TaskQueueLoader {
 public:
  std::shared_ptr<game::GameTaskQueue> queue;
  std::shared_ptr<game::GameTaskQueue> LoadTasks() override { return queue; }
};

class TaskQueue : public testing_support::EngineTest {
 protected:
  // A null queue with withLoader true gives a loader that returns null, which is not the same case
  // as having no loader at all. The completion count belongs to the fixture and adds up over every
  // controller made in one test.
  game::TaskQueueGameController& MakeController(std::shared_ptr<game::GameTaskQueue> queue,
                                                bool withLoader = true) {
    auto& o = CurrentScene().CreateObject("Controller");
    auto& c = o.Add<game::TaskQueueGameController>();
    if (withLoader) o.CreateChild("Loader").Add<FixedLoader>().queue = std::move(queue);
    KeepIn(c.OnGameCompleted.Subscribe([this] { ++completedEvents; }), c);
    return c;
  }
  std::vector<std::string> log;
  int completedEvents = 0;
};

TEST_F(TaskQueue, EmptyOrNullQueueCompletesAfterTheStartDelay) {
  for (const auto& queue :
       {std::make_shared<game::GameTaskQueue>(), std::shared_ptr<game::GameTaskQueue>()}) {
    // Both rounds share one fixture, so the log and the count are reset here and the controller is
    // destroyed at the end of the round.
    log_.Clear();
    completedEvents = 0;
    auto& c = MakeController(queue);
    // The two checks bracket the delay: nothing at 1.9 s, everything by 2.1 s.
    StepSeconds(1.9);
    EXPECT_FALSE(log_.Contains("TaskQueueGameController Load"));
    StepSeconds(0.2);
    EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"TaskQueueGameController Load",
                                                      "TaskQueueGameController Logic",
                                                      "TaskQueueGameController Completed"}));
    EXPECT_EQ(completedEvents, 1);
    engine::SceneObject::Destroy(&c.Object());
  }
}

TEST_F(TaskQueue, RunsTasksOneAfterAnotherAndCompletesOnce) {
  auto queue = std::make_shared<game::GameTaskQueue>();
  std::vector<std::shared_ptr<RecordingTask>> tasks;
  for (const char* n : {"a", "b", "c"}) {
    // Each task waits in its logic, so the next one can start only after the test sets finish on
    // the one before.
    tasks.push_back(std::make_shared<RecordingTask>(n, log, true));
    queue->push_back(tasks.back());
  }
  MakeController(queue);
  StepSeconds(2.1);
  EXPECT_EQ(log, (std::vector<std::string>{"a.OnStart", "a.TaskLogic"}));
  // Setting finish does nothing by itself; the waiting logic sees it in a later frame. Two frames
  // are enough for the task to complete and for the next one to reach its own wait.
  for (auto& t : tasks) {
    t->finish = true;
    Step(2);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"a.OnStart", "a.TaskLogic", "a.OnCompleted", "b.OnStart",
                                           "b.TaskLogic", "b.OnCompleted", "c.OnStart",
                                           "c.TaskLogic", "c.OnCompleted"}));
  EXPECT_EQ(log_.Lines().back(), "TaskQueueGameController Completed");
  EXPECT_EQ(completedEvents, 1);
  // Tasks are taken out of the very queue the test still holds, not out of a copy.
  EXPECT_TRUE(queue->empty()) << "the controller takes the loader's own queue";
}

TEST_F(TaskQueue, LeavingTheSceneCancelsTheRunningTaskAndLogsOnce) {
  auto queue = std::make_shared<game::GameTaskQueue>();
  auto a = std::make_shared<RecordingTask>("a", log, true);
  auto b = std::make_shared<RecordingTask>("b", log, true);
  auto c = std::make_shared<RecordingTask>("c", log, true);
  queue->assign({a, b, c});
  MakeController(queue);
  StepSeconds(2.1);
  a->finish = true;
  Step(2);
  // By now a has completed and b is waiting in its logic, so the scene change hits a running task.
  LoadScene("Elsewhere");
  Step(2);
  EXPECT_EQ(log_.Count("OperationCanceledException : "), 1);
  EXPECT_TRUE(log_.Contains("OperationCanceledException : OperationCanceled"));
  EXPECT_FALSE(log_.Contains("TaskQueueGameController Completed"));
  EXPECT_EQ(log.back(), "b.TaskLogic");
  // A task leaves the queue before it runs: of three, a and b are gone and only c is left.
  EXPECT_EQ(queue->size(), 1u) << "the third task never runs";
}

TEST_F(TaskQueue, StartDelayStandsStillWhilePaused) {
  engine_.GetTime().SetTimeScale(0);
  MakeController(std::make_shared<game::GameTaskQueue>());
  // The delay counts scaled time. These five seconds add nothing, so after the time scale returns
  // to 1 the full two seconds are still to come.
  StepSeconds(5);
  EXPECT_FALSE(log_.Contains("TaskQueueGameController Load"));
  engine_.GetTime().SetTimeScale(1);
  StepSeconds(2.05);
  EXPECT_TRUE(log_.Contains("TaskQueueGameController Completed"));
}

TEST_F(TaskQueue, DestroyedDuringTheStartDelayEndsQuietly) {
  auto& c = MakeController(std::make_shared<game::GameTaskQueue>());
  StepSeconds(1);
  // Destroyed halfway through the delay. The three seconds after it go well past the moment of the
  // Load line, and not even a cancellation is logged.
  engine::SceneObject::Destroy(&c.Object());
  StepSeconds(3);
  EXPECT_TRUE(log_.Lines().empty());
  EXPECT_EQ(completedEvents, 0);
}

// Load is logged before the loader is looked for, so that line appears, then one error, and the
// run stops before Logic.
TEST_F(TaskQueue, MissingLoaderLogsAnErrorAfterLoad) {
  MakeController(nullptr, false);
  StepSeconds(2.1);
  EXPECT_TRUE(log_.Contains("TaskQueueGameController Load"));
  EXPECT_EQ(log_.Lines(engine::LogLevel::Error).size(), 1u);
  EXPECT_FALSE(log_.Contains("TaskQueueGameController Logic"));
  EXPECT_EQ(completedEvents, 0);
}

}  // namespace
