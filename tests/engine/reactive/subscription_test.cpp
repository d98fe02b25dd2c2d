/*
 * Checks the ownership rules of Subscription, the handle that ends a subscription, and of
 * SubscriptionBag, which holds many. A handle ends its subscription once, on Dispose, on
 * destruction or when another is assigned over it, and moving it passes that duty on. Handles may
 * outlive their source; they then report inactive and disposing them does nothing. The tests use
 * events, values and plain functions as sources, and count calls to see when each subscription
 * ended.
 */
#include "engine/reactive/subscription.h"

#include "engine/reactive/event.h"
#include "engine/reactive/observable_value.h"
#include "engine/reactive/subscription_bag.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace engine {
namespace {

TEST(Subscription, DefaultIsEmptyAndDisposingItDoesNothing) {
  Subscription s;
  EXPECT_FALSE(s.Active());
  s.Dispose();
  EXPECT_FALSE(s.Active());
}

TEST(Subscription, DisposeUnsubscribesAndIsIdempotent) {
  Event<int> event;
  int calls = 0;
  Subscription s = event.Subscribe([&](int) { ++calls; });
  EXPECT_TRUE(s.Active());
  event.Emit(1);
  s.Dispose();
  s.Dispose();
  event.Emit(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(s.Active());
  EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(Subscription, DestructorUnsubscribes) {
  Event<int> event;
  int calls = 0;
  {
    Subscription s = event.Subscribe([&](int) { ++calls; });
    event.Emit(1);
  }
  event.Emit(2);
  EXPECT_EQ(calls, 1);
}

TEST(Subscription, MoveTransfersOwnership) {
  Event<int> event;
  int calls = 0;
  Subscription a = event.Subscribe([&](int) { ++calls; });
  Subscription b = std::move(a);
  EXPECT_FALSE(a.Active());  // NOLINT(bugprone-use-after-move): moved-from is empty by contract
  EXPECT_TRUE(b.Active());
  // The moved-from handle no longer owns anything, so this must not cancel the subscription now
  // held by "b".
  a.Dispose();
  event.Emit(1);
  EXPECT_EQ(calls, 1);
}

TEST(Subscription, MoveAssignmentDisposesTheHandleItReplaces) {
  Event<int> event;
  int first = 0;
  int second = 0;
  Subscription s = event.Subscribe([&](int) { ++first; });
  // The new subscription exists before the old one is released by the assignment. Both happen
  // before Emit, so the first callback never runs.
  s = event.Subscribe([&](int) { ++second; });
  event.Emit(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  auto& alias = s;
  s = std::move(alias);  // self-move keeps the subscription
  event.Emit(2);
  EXPECT_EQ(second, 2);
}

// Disposing or querying a handle whose source is gone must not touch freed memory (the
// sanitizer build turns any such access into a failure).
TEST(Subscription, DisposeAfterEventIsDestroyedIsSafe) {
  // Declared outside the block, so the handle outlives the event.
  Subscription s;
  {
    Event<int> event;
    s = event.Subscribe([](int) {});
  }
  EXPECT_FALSE(s.Active());
  s.Dispose();
}

TEST(Subscription, DisposeAfterObservableValueIsDestroyedIsSafe) {
  Subscription s;
  {
    ObservableValue<int> value(3);
    s = value.Subscribe([](int) {});
  }
  EXPECT_FALSE(s.Active());
  s.Dispose();
}

TEST(Subscription, DestroyingHandleAfterTwoArgumentEventIsDestroyedIsSafe) {
  Subscription s;
  {
    Event<int, float> event;
    s = event.Subscribe([](int, float) {});
  }
  EXPECT_FALSE(s.Active());
}  // the destructor disposes here

// A read-only view can keep the stored value readable after its owner is gone. Active must follow
// the owner and not that shared state, since nobody can set the value any more.
TEST(Subscription, InactiveOnceSourceIsGoneEvenIfAViewKeepsItsStateAlive) {
  std::optional<ObservableValue<int>> value(std::in_place, 1);
  ReadOnlyObservableValue<int> view = value->ReadOnly();
  Subscription s = value->Subscribe([](int) {});
  value.reset();
  EXPECT_FALSE(s.Active());
  EXPECT_EQ(view.Value(), 1);
}

TEST(Subscription, FromFunctionCallsItOnceOnDispose) {
  int calls = 0;
  Subscription s = Subscription::FromFunction([&] { ++calls; });
  EXPECT_TRUE(s.Active());
  s.Dispose();
  s.Dispose();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(s.Active());
  {
    // Never disposed by hand: leaving the block runs the function and brings the count to 2.
    Subscription scoped = Subscription::FromFunction([&] { ++calls; });
  }
  EXPECT_EQ(calls, 2);
}

TEST(Subscription, FromEmptyFunctionIsEmpty) {
  Subscription s = Subscription::FromFunction(nullptr);
  EXPECT_FALSE(s.Active());
}

// The function disposes the very handle that is running it. The handle therefore has to give up
// the function before calling it, or the inner Dispose would call it again without end.
TEST(Subscription, FromFunctionThatDisposesItselfAgainRunsOnce) {
  int calls = 0;
  Subscription s;
  s = Subscription::FromFunction([&] {
    ++calls;
    s.Dispose();
  });
  s.Dispose();
  EXPECT_EQ(calls, 1);
}

// Emit(1) reaches both callbacks and gives 1 and 10. Emit(2) finds nobody, since the bag was
// disposed. The subscription added afterwards turns 3 into 300, so an emptied bag can be filled
// again.
TEST(SubscriptionBag, DisposeDisposesAllAndBagStaysUsable) {
  Event<int> event;
  std::vector<int> seen;
  SubscriptionBag bag;
  bag.Add(event.Subscribe([&](int v) { seen.push_back(v); }));
  // The handle is a temporary; unless the bag took it over, it would unsubscribe at the end of
  // this statement.
  event.Subscribe([&](int v) { seen.push_back(10 * v); }).KeepIn(bag);
  EXPECT_EQ(bag.size(), 2u);
  event.Emit(1);
  bag.Dispose();
  EXPECT_EQ(bag.size(), 0u);
  event.Emit(2);
  bag.Add(event.Subscribe([&](int v) { seen.push_back(100 * v); }));
  event.Emit(3);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 300}));
}

TEST(SubscriptionBag, DestructorDisposesInReverseOrderOfAdding) {
  std::vector<int> order;
  {
    SubscriptionBag bag;
    bag.Add(Subscription::FromFunction([&] { order.push_back(1); }));
    bag.Add(Subscription::FromFunction([&] { order.push_back(2); }));
  }
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(SubscriptionBag, DropsEmptyHandles) {
  SubscriptionBag bag;
  bag.Add(Subscription());
  EXPECT_EQ(bag.size(), 0u);
}

TEST(SubscriptionBag, MoveAssignmentDisposesWhatItHeld) {
  int disposed = 0;
  SubscriptionBag a;
  a.Add(Subscription::FromFunction([&] { ++disposed; }));
  SubscriptionBag b;
  b.Add(Subscription::FromFunction([&] { disposed += 10; }));
  // Runs the function "a" was holding, which adds 1. The one from "b" moves across without running
  // and adds its 10 only when "a" is disposed below, giving 11.
  a = std::move(b);
  EXPECT_EQ(disposed, 1);
  EXPECT_EQ(a.size(), 1u);
  a.Dispose();
  EXPECT_EQ(disposed, 11);
}

// Disposing runs a function that adds to the same bag. The bag must cope with growing in the
// middle of this, and the newcomer waits for the next Dispose and is not swept up by the current
// one.
TEST(SubscriptionBag, SubscriptionAddedWhileDisposingStaysInTheBag) {
  SubscriptionBag bag;
  int late = 0;
  bag.Add(
      Subscription::FromFunction([&] { bag.Add(Subscription::FromFunction([&] { ++late; })); }));
  bag.Dispose();
  EXPECT_EQ(bag.size(), 1u);
  EXPECT_EQ(late, 0);
  bag.Dispose();
  EXPECT_EQ(late, 1);
}

}  // namespace
}  // namespace engine
