/*
 * Covers Event, a stream that hands each emitted value to its present subscribers, and Observable,
 * a view that can be subscribed to but not emitted on. The tests connect callbacks, emit, and
 * compare what arrived. The Subscription returned by Subscribe carries the connection, so it is
 * held in a local for as long as values are expected.
 */
#include "engine/reactive/event.h"

#include "tests/engine/reactive/recorder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using test::Recorder;

TEST(Event, DeliversLaterValuesInSubscriptionOrderAndNoInitialValue) {
  Event<int> event;
  event.Emit(1);  // nobody listens yet: lost, as for any event
  std::vector<std::string> order;
  Subscription a =
      event.Subscribe([&](int v) { order.push_back(std::string("a") + std::to_string(v)); });
  Subscription b =
      event.Subscribe([&](int v) { order.push_back(std::string("b") + std::to_string(v)); });
  event.Emit(2);
  event.Emit(2);  // a stream passes repeats on; only values filter them
  EXPECT_EQ(order, (std::vector<std::string>{"a2", "b2", "a2", "b2"}));
}

TEST(Event, ConnectOnlyViewsSubscribeToTheSameStream) {
  Event<std::string> event;
  const Event<std::string>& constView = event;
  Observable<std::string> observable = event.AsObservable();
  Recorder<std::string> viaConst;
  Recorder<std::string> viaObservable;
  // Both routes register with the event itself, which is why it counts two subscribers.
  Subscription a = constView.Subscribe(viaConst.Fn());
  Subscription b = observable.Subscribe(viaObservable.Fn());
  EXPECT_EQ(event.SubscriberCount(), 2u);
  event.Emit("Map_Home");
  EXPECT_EQ(viaConst.seen, (std::vector<std::string>{"Map_Home"}));
  EXPECT_EQ(viaObservable.seen, (std::vector<std::string>{"Map_Home"}));
}

TEST(Event, ObservableOutlivingTheEventIsInert) {
  Observable<int> observable;
  {
    Event<int> event;
    observable = event.AsObservable();
  }
  int calls = 0;
  // The source is already destroyed. Subscribing is still allowed, but gives an inactive handle
  // and no call.
  Subscription sub = observable.Subscribe([&](int) { ++calls; });
  EXPECT_FALSE(sub.Active());
  EXPECT_EQ(calls, 0);
}

TEST(Observable, DefaultConstructedNeverNotifies) {
  Observable<int> never;
  Subscription sub = never.Subscribe([](int) { FAIL() << "called"; });
  EXPECT_FALSE(sub.Active());
}

TEST(Observable, CreateAdaptsAnotherCallbackApi) {
  // A stand-in for a callback API that is not built on these types.
  std::vector<std::function<void(const int&)>> listeners;
  // Create takes a function that connects a callback to the outside list and returns the
  // Subscription that undoes this.
  auto adapter = Observable<int>::Create([&](std::function<void(const int&)> fn) {
    listeners.push_back(std::move(fn));
    const std::size_t index = listeners.size() - 1;
    // Empties the slot instead of erasing it: erasing would shift later entries, and the indices
    // captured by other subscriptions would then point at the wrong listener.
    return Subscription::FromFunction([&listeners, index] { listeners[index] = nullptr; });
  });
  Recorder<int> r;
  Subscription sub = adapter.Subscribe(r.Fn());
  listeners[0](4);
  sub.Dispose();
  EXPECT_EQ(listeners[0], nullptr);
  EXPECT_EQ(r.seen, (std::vector<int>{4}));
}

TEST(Event, EmitPassesAllArgumentsInSubscriptionOrder) {
  Event<int, std::string> dropped;
  std::vector<std::string> seen;
  // The two callbacks format the arguments differently, so the list shows the order of calls as
  // well as the values: "head@3" from a, then "3" from b.
  Subscription a = dropped.Subscribe(
      [&](int slot, const std::string& who) { seen.push_back(who + "@" + std::to_string(slot)); });
  Subscription b = dropped.Subscribe(
      [&](int slot, const std::string&) { seen.push_back(std::to_string(slot)); });
  dropped.Emit(3, "head");
  EXPECT_EQ(seen, (std::vector<std::string>{"head@3", "3"}));
}

TEST(Event, NoArgumentEventAndItsObservableView) {
  Event<> tick;
  int ticks = 0;
  Subscription direct = tick.Subscribe([&] { ++ticks; });
  Observable<> view = tick.AsObservable();
  // Adds 10 against the direct subscriber's 1, so the sum tells who was called: 11 for both, then
  // 12 once only the direct one is left.
  Subscription viaView = view.Subscribe([&] { ticks += 10; });
  tick.Emit();
  EXPECT_EQ(ticks, 11);
  viaView.Dispose();
  EXPECT_EQ(tick.SubscriberCount(), 1u);
  tick.Emit();  // every notification reaches the subscribers left, the disposed view's no more
  EXPECT_EQ(ticks, 12);
}

}  // namespace
}  // namespace engine
