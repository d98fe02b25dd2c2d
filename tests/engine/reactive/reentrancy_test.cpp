// Changes made from inside a callback while a notification round is running.
#include "engine/reactive/event.h"
#include "engine/reactive/observable_value.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// Records "name:value" for every call, so order across subscribers is visible.
struct Log {
  // One entry per call in call order, so a single comparison shows who was called, with which
  // value, and who was passed over.
  std::vector<std::string> lines;
  void Add(const char* name, int v) {
    lines.push_back(std::string(name) + ":" + std::to_string(v));
  }
};

using Lines = std::vector<std::string>;

// A subscriber that removes itself still finishes its own call, and the one after it must not be
// skipped because the list changed under the round. "other" therefore gets 1 in the same round.
TEST(ObservableValueReentrancy, SubscriberDisposesItselfDuringNotification) {
  ObservableValue<int> value(0);
  Log log;
  // Declared before Subscribe so that the callback can name it. Subscribe delivers 0 before it
  // returns, when this handle is still empty, and the check for 1 leaves that first call alone.
  Subscription self;
  self = value.Subscribe([&](int v) {
    log.Add("self", v);
    if (v == 1) self.Dispose();
  });
  Subscription other = value.Subscribe([&](int v) { log.Add("other", v); });
  value.SetValue(1);
  value.SetValue(2);
  EXPECT_EQ(log.lines, (Lines{"self:0", "other:0", "self:1", "other:1", "other:2"}));
  EXPECT_FALSE(self.Active());
  EXPECT_EQ(value.SubscriberCount(), 1u);
}

// Disposal takes effect within the running round: a subscriber that has not had its turn yet loses
// it. "last" shows that the round goes on past the removed entry to the next one.
TEST(ObservableValueReentrancy, SubscriberDisposesLaterSubscriberWhichIsNotCalled) {
  ObservableValue<int> value(0);
  Log log;
  Subscription later;
  Subscription first = value.Subscribe([&](int v) {
    log.Add("first", v);
    if (v == 1) later.Dispose();
  });
  later = value.Subscribe([&](int v) { log.Add("later", v); });
  Subscription last = value.Subscribe([&](int v) { log.Add("last", v); });
  // Each of the three Subscribe calls has already delivered the initial 0. Clearing leaves only
  // the round under test.
  log.lines.clear();
  value.SetValue(1);
  EXPECT_EQ(log.lines, (Lines{"first:1", "last:1"}));
}

// Disposal cannot take back a call already made. "earlier" has received 1 by the time "second"
// disposes it, so the effect first shows in the round for 2.
TEST(ObservableValueReentrancy, SubscriberDisposesEarlierSubscriberWhichKeepsItsCall) {
  ObservableValue<int> value(0);
  Log log;
  Subscription earlier = value.Subscribe([&](int v) { log.Add("earlier", v); });
  Subscription second = value.Subscribe([&](int v) {
    log.Add("second", v);
    if (v == 1) earlier.Dispose();
  });
  log.lines.clear();
  value.SetValue(1);
  value.SetValue(2);
  EXPECT_EQ(log.lines, (Lines{"earlier:1", "second:1", "second:2"}));
}

// The new subscriber gets 1 from its own Subscribe call, nested inside the call to "first", which
// is why "added:1" stands before "second:1". The running round must then leave it out, or it would
// receive 1 twice. From the next round on it is called last, in subscription order.
TEST(ObservableValueReentrancy, SubscriberSubscribesNewOneWhichGetsCurrentValueOnlyOnce) {
  ObservableValue<int> value(0);
  Log log;
  Subscription added;
  Subscription first = value.Subscribe([&](int v) {
    log.Add("first", v);
    // The check also stops the round for 2 from subscribing again, which would replace the handle
    // in "added".
    if (v == 1) added = value.Subscribe([&](int w) { log.Add("added", w); });
  });
  Subscription second = value.Subscribe([&](int v) { log.Add("second", v); });
  log.lines.clear();
  value.SetValue(1);
  EXPECT_EQ(log.lines, (Lines{"first:1", "added:1", "second:1"}));
  log.lines.clear();
  value.SetValue(2);
  EXPECT_EQ(log.lines, (Lines{"first:2", "second:2", "added:2"}));
}

// Rule: a nested set notifies everybody with the newer value at once; the outer round then
// stops, since its remaining subscribers have already seen the newer value. Nobody is given
// the older value after the newer one, and everybody ends on the current value.
TEST(ObservableValueReentrancy, SubscriberSetsValueAgainDuringNotification) {
  ObservableValue<int> value(0);
  Log log;
  Subscription a = value.Subscribe([&](int v) { log.Add("a", v); });
  Subscription clamp = value.Subscribe([&](int v) {
    log.Add("clamp", v);
    // The nested round calls this callback again with 10, which is not above 10, so the recursion
    // ends after one level.
    if (v > 10) value.SetValue(10);
  });
  Subscription c = value.Subscribe([&](int v) { log.Add("c", v); });
  log.lines.clear();
  value.SetValue(50);
  EXPECT_EQ(value.Value(), 10);
  // "c" comes after the clamp, so the nested round reaches it first with 10 and the stopped outer
  // round never gives it 50.
  EXPECT_EQ(log.lines, (Lines{"a:50", "clamp:50", "a:10", "clamp:10", "c:10"}));
}

TEST(ObservableValueReentrancy, NestedSetKeepsTheOuterCallbacksArgumentUnchanged) {
  ObservableValue<std::string> value("idle");
  std::string seenAfterNestedSet;
  Subscription sub = value.Subscribe([&](const std::string& v) {
    // The nested set calls this same callback with "running". The check makes that inner call do
    // nothing, so the string below is written once, by the outer call.
    if (v == "start") {
      value.SetValue("running");
      // The argument is a reference, read here after the stored value has become "running". It
      // must still refer to the value its round was started with, so it cannot simply point into
      // the live storage.
      seenAfterNestedSet = v;
    }
  });
  value.SetValue("start");
  EXPECT_EQ(seenAfterNestedSet, "start");
  EXPECT_EQ(value.Value(), "running");
}

TEST(ObservableValueReentrancy, SettingBackToTheOldValueDuringNotificationEndsOnIt) {
  ObservableValue<int> value(0);
  // -1 is never set as a value, so a subscriber that was not called at all would stand out.
  std::vector<int> lastSeen(3, -1);
  Subscription a = value.Subscribe([&](int v) { lastSeen[0] = v; });
  Subscription undo = value.Subscribe([&](int v) {
    lastSeen[1] = v;
    // The value already reads 1 while its subscribers run, so going back to 0 counts as a change
    // and is notified. Were it compared with the value from before the round, it would be taken
    // for a repeat and "a" would be left on 1.
    if (v == 1) value.SetValue(0);
  });
  Subscription c = value.Subscribe([&](int v) { lastSeen[2] = v; });
  value.SetValue(1);
  EXPECT_EQ(value.Value(), 0);
  EXPECT_EQ(lastSeen, (std::vector<int>{0, 0, 0}));
}

TEST(ObservableValueReentrancy, ValueDestroyedFromInsideItsSubscriber) {
  auto value = std::make_unique<ObservableValue<int>>(0);
  Log log;
  Subscription killer = value->Subscribe([&](int v) {
    log.Add("killer", v);
    // This destroys the object while its own SetValue is still on the call stack. Once the
    // callback returns, the round must notice that and call nobody else.
    if (v == 1) value.reset();
  });
  Subscription after = value->Subscribe([&](int v) { log.Add("after", v); });
  log.lines.clear();
  value->SetValue(1);
  EXPECT_EQ(value, nullptr);
  // The rest of the round is dropped with the value; the handles stay safe.
  EXPECT_EQ(log.lines, (Lines{"killer:1"}));
  EXPECT_FALSE(after.Active());
  // Disposing by hand after the source is gone has to be harmless, just as the destructor's own
  // disposal is.
  killer.Dispose();
}

// Here the source dies inside Subscribe itself, during the delivery of the initial value and
// before any handle has been returned. The handle that comes back must already be inactive.
TEST(ObservableValueReentrancy, ValueDestroyedFromInsideItsFirstDelivery) {
  auto value = std::make_unique<ObservableValue<int>>(5);
  int seen = 0;
  Subscription sub = value->Subscribe([&](int v) {
    seen = v;
    value.reset();
  });
  EXPECT_EQ(seen, 5);
  EXPECT_FALSE(sub.Active());
}

// Emit(1) removes "later" before its turn and adds a subscriber that the running round does not
// reach, so only "first" sees 1. Emit(2) then reaches "first" and "added".
TEST(EventReentrancy, SubscriberDisposesLaterOneAndSubscribesNewOne) {
  Event<int> event;
  Log log;
  Subscription later;
  Subscription added;
  Subscription first = event.Subscribe([&](int v) {
    log.Add("first", v);
    if (v == 1) {
      later.Dispose();
      added = event.Subscribe([&](int w) { log.Add("added", w); });
    }
  });
  later = event.Subscribe([&](int v) { log.Add("later", v); });
  event.Emit(1);
  event.Emit(2);
  // An event has no current value: the new subscriber waits for the next notification.
  EXPECT_EQ(log.lines, (Lines{"first:1", "first:2", "added:2"}));
}

// Emit(1) calls "a", whose nested Emit(2) serves both subscribers before it returns; the outer
// round then goes on and gives "b" its 1. So "b" sees 2 before 1, and nothing is dropped.
TEST(EventReentrancy, NestedEmitRunsFullyThenOuterRoundContinues) {
  Event<int> event;
  Log log;
  Subscription a = event.Subscribe([&](int v) {
    log.Add("a", v);
    if (v == 1) event.Emit(2);
  });
  Subscription b = event.Subscribe([&](int v) { log.Add("b", v); });
  event.Emit(1);
  // Unlike a value, every notification of a stream is an event in its own right.
  EXPECT_EQ(log.lines, (Lines{"a:1", "a:2", "b:2", "b:1"}));
}

TEST(EventReentrancy, EventDestroyedFromInsideItsSubscriber) {
  auto event = std::make_unique<Event<int>>();
  int after = 0;
  Subscription killer = event->Subscribe([&](int) { event.reset(); });
  Subscription later = event->Subscribe([&](int) { ++after; });
  event->Emit(1);
  EXPECT_EQ(after, 0);
  // Nobody disposed this handle: it became inactive because its event was destroyed.
  EXPECT_FALSE(killer.Active());
}

// Only the first Emit reaches "once", giving 1 + 2 = 3. The sums 7 and 9 of the later calls must
// not appear. The last Emit has the event destroyed by "killer" while it is running.
TEST(EventReentrancy, SubscriberDisposesItselfAndTwoArgumentEventDestroyedInsideEmit) {
  auto event = std::make_unique<Event<int, int>>();
  std::vector<int> sums;
  Subscription once;
  once = event->Subscribe([&](int a, int b) {
    sums.push_back(a + b);
    once.Dispose();
  });
  Subscription killer = event->Subscribe([&](int a, int) {
    if (a == 9) event.reset();
  });
  event->Emit(1, 2);
  event->Emit(3, 4);
  event->Emit(9, 0);
  EXPECT_EQ(sums, (std::vector<int>{3}));
  EXPECT_EQ(event, nullptr);
}

}  // namespace
}  // namespace engine
