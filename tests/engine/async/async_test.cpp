/*
 * Tests coroutine operations, their waits, cancellation and named routines by stepping the
 * fixture's engine frame by frame. Steps is the common subject: its log shows how far the body has
 * run, and Counted shows whether its locals are gone. The closing test needs no engine and checks
 * cancel sources, registrations and links directly.
 */
#include "tests/common/engine_fixture.h"

#include "engine/async/awaitables.h"
#include "engine/async/operation_canceled.h"
#include "engine/core/scene_object.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::AsyncOp;
using engine::CancelSource;
using engine::CancelToken;

/// Counts live instances: proves frames destroy their locals exactly once.
struct Counted {
  // Shared by all tests in the process, so a frame leaked in one can also upset the zero checks of
  // another.
  static inline int alive = 0;
  Counted() { ++alive; }
  // Copies must count too, since their destructors also decrement.
  Counted(const Counted&) { ++alive; }
  ~Counted() { --alive; }
};

class Async : public testing_support::EngineTest {};

AsyncOp<int> Immediate(int v) { co_return v; }

// The log is held by reference and must outlive the operation, so tests declare it first. Its size
// tells the stage: 1 while in the delay, 2 while waiting for the next frame, 3 at the end.
AsyncOp<> Steps(std::vector<std::string>& out, CancelToken token = {}) {
  Counted c;
  out.push_back("begin");
  co_await engine::Delay(0.5, token);
  out.push_back("after delay");
  co_await engine::NextFrame(token);
  out.push_back("end");
}

TEST_F(Async, StartsEagerlyAndAwaitsValues) {
  std::vector<std::string> log;
  auto op = Steps(log);
  EXPECT_EQ(log, std::vector<std::string>{"begin"});
  auto outer = [](AsyncOp<int> inner) -> AsyncOp<int> {
    co_return (co_await inner) + 1;
  }(Immediate(41));
  // Immediate has already finished when it is awaited, so outer completes without a single frame
  // step.
  ASSERT_TRUE(outer.IsDone());
  StepSeconds(0.5);
  EXPECT_EQ(log.size(), 2u);
  Step();
  EXPECT_TRUE(op.IsDone());
  EXPECT_EQ(Counted::alive, 0) << "locals end with the body, before the op is released";
  EXPECT_EQ(outer.IsDone(), true);
}

TEST_F(Async, DelayCountsGameTimeAndStandsStillAtTimeScaleZero) {
  std::vector<std::string> log;
  engine_.GetTime().SetTimeScale(0);
  auto op = Steps(log);
  StepSeconds(3);
  EXPECT_EQ(log.size(), 1u);
  engine_.GetTime().SetTimeScale(1);
  // 29 frames give 29/60 = 0.483 s, still short of 0.5. Had any of the 3 seconds at scale zero
  // counted, the delay would have ended already.
  Step(29);
  EXPECT_EQ(log.size(), 1u);
  Step(1);
  EXPECT_EQ(log.size(), 2u) << "0.5 s at 60 fps is 30 frames";
}

TEST_F(Async, CancelledTokenFailsTheWaitWithOperationCanceled) {
  std::vector<std::string> log;
  CancelSource src;
  auto op = Steps(log, src.Token());
  Step(5);
  src.Cancel();
  Step();
  ASSERT_TRUE(op.Failed());
  try {
    std::rethrow_exception(op.Error());
  } catch (const engine::OperationCanceled& e) {
    EXPECT_NE(std::string(e.what()).find("OperationCanceled"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("Delay"), std::string::npos);
  }
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(Async, AlreadyCancelledTokenFailsWithoutSuspending) {
  std::vector<std::string> log;
  CancelSource src;
  src.Cancel();
  // No Step follows: the wait fails during the eager first run, so the operation has failed by the
  // time Steps returns.
  auto op = Steps(log, src.Token());
  EXPECT_TRUE(op.Failed());
}

TEST_F(Async, DestroyingAnUnfinishedOpStopsItAndFreesLocalsOnce) {
  std::vector<std::string> log;
  {
    auto op = Steps(log);
    EXPECT_EQ(Counted::alive, 1);
  }
  // 100 frames are about 1.67 s, well past the 0.5 s delay, so a wait left behind would have shown
  // in the log.
  Step(100);
  EXPECT_EQ(log.size(), 1u) << "a stopped operation never resumes";
  EXPECT_EQ(Counted::alive, 0);
}

TEST_F(Async, ForgottenErrorsAreLoggedAndCancellationIsQuiet) {
  [](CancelToken) -> AsyncOp<> {
    co_await engine::NextFrame();
    throw std::runtime_error("boom");
  }({})
                         .Detach();
  CancelSource src;
  // Two frames cannot use up 10 seconds, so only the cancellation can end this wait. The single
  // error line expected below is therefore the one for "boom".
  [](CancelToken t) -> AsyncOp<> { co_await engine::Delay(10, t); }(src.Token()).Detach();
  src.Cancel();
  Step(2);
  EXPECT_EQ(log_.Count("boom"), 1);
  EXPECT_EQ(log_.Lines(engine::LogLevel::Error).size(), 1u);
}

TEST_F(Async, WaitUntilChecksAtOnceThenOncePerFrame) {
  int calls = 0;
  bool flag = false;
  // The state comes in as parameters, not captures: the closure dies at the end of this statement,
  // while parameters live on in the coroutine's frame. The inner lambda may capture by reference
  // because it refers to that frame.
  auto op = [](int& n, bool& f) -> AsyncOp<> {
    co_await engine::WaitUntil([&] {
      ++n;
      return f;
    });
  }(calls, flag);
  EXPECT_EQ(calls, 1);
  Step(3);
  // One check at the start plus one for each of 3 frames.
  EXPECT_EQ(calls, 4);
  flag = true;
  Step();
  EXPECT_TRUE(op.IsDone());
}

struct RoutineOwner : engine::Component {
  int ticks = 0;
  AsyncOp<> Loop() {
    Counted c;
    while (true) {
      co_await engine::NextFrame();
      ++ticks;
    }
  }
  AsyncOp<> SelfStopping() {
    co_await engine::NextFrame();
    StopRoutine("self");
    ++ticks;  // the frame runs on to its next wait, then never again
    co_await engine::NextFrame();
    ticks += 100;
  }
};

TEST_F(Async, RoutinesStopByNameAndWhenDisabled) {
  auto& owner = CurrentScene().CreateObject("o").Add<RoutineOwner>();
  owner.StartRoutine("loop", owner.Loop());
  // A second start under the same name does not replace the first: two loops over two frames give
  // 4 ticks, and one StopRoutine ends both.
  owner.StartRoutine("loop", owner.Loop());
  Step(2);
  EXPECT_EQ(owner.ticks, 4);
  owner.StopRoutine("loop");
  Step(3);
  EXPECT_EQ(owner.ticks, 4);
  EXPECT_EQ(Counted::alive, 0);
  owner.StartRoutine("loop", owner.Loop());
  owner.Object().SetActiveFlag(false);
  Step(3);
  EXPECT_EQ(owner.ticks, 4);
  EXPECT_FALSE(owner.IsRoutineRunning("loop"));
  owner.Object().SetActiveFlag(true);
  owner.StartRoutine("self", owner.SelfStopping());
  Step(5);
  // The earlier 4 plus one from SelfStopping. A higher count would mean that its second wait
  // resumed or that reactivating the object revived the loop.
  EXPECT_EQ(owner.ticks, 5);
}

TEST(Cancel, RegistrationAndLinkingGuarantees) {
  CancelSource a;
  int fired = 0;
  {
    // The registration ends with this block, which removes the callback before Cancel runs.
    auto reg = a.Token().Register([&] { ++fired; });
  }
  a.Cancel();
  EXPECT_EQ(fired, 0) << "a disposed registration never fires";
  auto late = a.Token().Register([&] { ++fired; });
  EXPECT_EQ(fired, 1) << "registering on a cancelled token fires at once";

  CancelSource b;
  CancelSource linked = CancelSource::CreateLinked({a.Token(), b.Token()});
  EXPECT_TRUE(linked.IsCancelled()) << "a parent cancelled before linking counts";

  CancelSource c, d;
  CancelSource linked2 = CancelSource::CreateLinked({c.Token(), d.Token()});
  EXPECT_FALSE(linked2.IsCancelled());
  d.Cancel();
  EXPECT_TRUE(linked2.Token().IsCancelled());

  CancelSource e;
  CancelSource linked3 = CancelSource::CreateLinked({e.Token()});
  linked3.Dispose();
  e.Cancel();
  EXPECT_FALSE(linked3.IsCancelled()) << "a disposed link is detached";
  EXPECT_FALSE(CancelToken::None().Cancellable());
}

}  // namespace
