/*
 * Checks how work and answers cross from worker threads to the main thread. Posted functions sit
 * in a queue until the owner drains it, and a worker promise hands its answer over in the same
 * spirit: the waiting coroutine resumes during a later engine frame, not inside the call that
 * answers or cancels. The tests join each worker before checking, so results do not depend on
 * thread timing.
 */
#include "engine/async/main_thread_dispatcher.h"

#include "tests/common/engine_fixture.h"

#include "engine/async/async_op.h"
#include "engine/async/operation_canceled.h"
#include "engine/async/worker_task.h"
#include "engine/core/main_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(MainThreadDispatcherTest, RunsPostedWorkOnlyWhenDrainedInPostingOrder) {
  MainThreadDispatcher d;
  std::vector<int> ran;
  std::vector<std::thread::id> where;
  std::thread worker([&] {
    // The index is captured by value since the loop has moved on by the time the function runs;
    // the vectors need no lock because only Drain touches them.
    for (int i = 0; i < 3; ++i)
      d.Post([&, i] {
        ran.push_back(i);
        where.push_back(std::this_thread::get_id());
      });
  });
  worker.join();
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(d.Pending(), 3u);
  EXPECT_EQ(d.Drain(), 3u);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  for (auto id : where) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(MainThreadDispatcherTest, WorkPostedWhileDrainingWaitsForTheNextDrain) {
  MainThreadDispatcher d;
  int runs = 0;
  // A std::function lets the lambda post itself again. Drain must take only what was queued when
  // it began, or this would never return.
  std::function<void()> again = [&] {
    ++runs;
    d.Post(again);
  };
  d.Post(again);
  d.Drain();
  EXPECT_EQ(runs, 1);
  d.Drain();
  EXPECT_EQ(runs, 2);
}

TEST(MainThreadDispatcherTest, AThrowingFunctionDoesNotStopTheOthers) {
  MainThreadDispatcher d;
  int errors = 0;
  bool after = false;
  // The handler receives the exception that Drain caught, so it neither leaves Drain nor drops the
  // function queued behind it.
  d.SetErrorHandler([&](const std::exception_ptr&) { ++errors; });
  d.Post([] { throw std::runtime_error("boom"); });
  d.Post([&] { after = true; });
  d.Drain();
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(after);
}

// Shares the engine's own dispatcher with the promises, so a plain Step() is what delivers their
// answers.
class WorkerTaskTest : public testing_support::EngineTest {
 protected:
  WorkerTaskTest() : dispatcher_(MainDispatcher(engine_)) {}
  std::shared_ptr<MainThreadDispatcher> dispatcher_;
};

// Reports through pointers, which must outlive the op. Cancellation arrives as an exception from
// the co_await and leaves the answer untouched; the resuming thread is recorded on both paths.
AsyncOp<> AwaitAnswer(WorkerTask<int> task, CancelToken token, int* answer,
                      std::thread::id* resumedOn, bool* canceled) {
  try {
    *answer = co_await task.CancelOn(token);
  } catch (const OperationCanceled&) {
    *canceled = true;
  }
  *resumedOn = std::this_thread::get_id();
}

TEST_F(WorkerTaskTest, AnswerFromAWorkerResumesTheWaiterOnTheMainThreadAtTheNextFrame) {
  WorkerPromise<int> promise(dispatcher_);
  int answer = 0;
  bool canceled = false;
  std::thread::id resumedOn;
  AsyncOp<> op = AwaitAnswer(promise.Task(), {}, &answer, &resumedOn, &canceled);
  std::thread worker([&] { promise.SetValue(42); });
  worker.join();
  EXPECT_FALSE(op.IsDone());  // answered, but not yet handed back
  Step();
  EXPECT_TRUE(op.IsDone());
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(WorkerTaskTest, AnAnswerThatCameFirstStillResumesAtTheNextFrame) {
  WorkerPromise<int> promise(dispatcher_);
  // Even with the answer ready the await suspends, so callers see the same timing whichever side
  // comes first.
  promise.SetValue(7);
  int answer = 0;
  bool canceled = false;
  std::thread::id resumedOn;
  AsyncOp<> op = AwaitAnswer(promise.Task(), {}, &answer, &resumedOn, &canceled);
  EXPECT_FALSE(op.IsDone());
  Step();
  EXPECT_TRUE(op.IsDone());
  EXPECT_EQ(answer, 7);
}

TEST_F(WorkerTaskTest, CancellingResumesWithoutTheWorkerAndALateAnswerIsHarmless) {
  WorkerPromise<int> promise(dispatcher_);
  CancelSource source;
  int answer = 0;
  bool canceled = false;
  std::thread::id resumedOn;
  AsyncOp<> op = AwaitAnswer(promise.Task(), source.Token(), &answer, &resumedOn, &canceled);
  source.Cancel();
  EXPECT_FALSE(op.IsDone());  // resumes at the start of a frame, not inside Cancel()
  Step();
  EXPECT_TRUE(op.IsDone());
  EXPECT_TRUE(canceled);
  // The waiter has already finished by cancellation, so this answer must neither resume it again
  // nor overwrite the 0.
  promise.SetValue(1);
  Step();
  EXPECT_EQ(answer, 0);
}

TEST_F(WorkerTaskTest, AnAnswerForAStoppedWaiterResumesNothing) {
  WorkerPromise<int> promise(dispatcher_);
  int answer = 0;
  bool canceled = false;
  std::thread::id resumedOn;
  {
    AsyncOp<> op = AwaitAnswer(promise.Task(), {}, &answer, &resumedOn, &canceled);
    Step();
  }  // stopped: its frame goes away at the end of the next frame
  Step(2);
  // The answer comes after the waiter's frame is gone, so delivering it must not touch that frame
  // or the locals it pointed to.
  std::thread worker([&] { promise.SetValue(5); });
  worker.join();
  Step();
  EXPECT_EQ(answer, 0);
  EXPECT_FALSE(canceled);
}

}  // namespace
}  // namespace engine
