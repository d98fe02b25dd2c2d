/*
 * Checks how streams without a current value reach their subscribers, through Signal, Event and
 * the subscribe-only Observable view. A subscriber receives what is emitted after it joined, in
 * subscription order, for as long as its Subscription handle is held. Views add no stream of their
 * own: subscribing through one registers with the source, and once the source is gone it yields an
 * inactive handle. An Observable can also be built around a foreign callback list, given a
 * function that registers a callback and returns the handle that undoes it.
 */
#include "engine/reactive/signal.h"

#include "tests/engine/reactive/recorder.h"

#include "engine/reactive/event.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using test::Recorder;

TEST(Signal, DeliversLaterValuesInSubscriptionOrderAndNoInitialValue) {
  Signal<int> signal;
  signal.Emit(1);  // nobody listens yet: lost, as for any event
  std::vector<std::string> order;
  Subscription a =
      signal.Subscribe([&](int v) { order.push_back(std::string("a") + std::to_string(v)); });
  Subscription b =
      signal.Subscribe([&](int v) { order.push_back(std::string("b") + std::to_string(v)); });
  signal.Emit(2);
  signal.Emit(2);  // a stream passes repeats on; only values filter them
  EXPECT_EQ(order, (std::vector<std::string>{"a2", "b2", "a2", "b2"}));
}

// Both callback forms hear both ways of emitting: each Emit adds 1 + 10, and two of them make 22.
TEST(Signal, NoValueSignalTakesCallbacksWithAndWithoutArgument) {
  Signal<NoValue> clicked;
  int clicks = 0;
  Subscription noArg = clicked.Subscribe([&] { ++clicks; });
  Subscription withArg = clicked.Subscribe([&](const NoValue&) { clicks += 10; });
  clicked.Emit();
  clicked.Emit(NoValue{});
  EXPECT_EQ(clicks, 22);
}

TEST(Signal, ConnectOnlyViewsSubscribeToTheSameStream) {
  Signal<std::string> signal;
  const Signal<std::string>& constView = signal;
  Observable<std::string> observable = signal.AsObservable();
  Recorder<std::string> viaConst;
  Recorder<std::string> viaObservable;
  Subscription a = constView.Subscribe(viaConst.Fn());
  Subscription b = observable.Subscribe(viaObservable.Fn());
  // The signal counts both, whichever view was used to subscribe.
  EXPECT_EQ(signal.SubscriberCount(), 2u);
  signal.Emit("Map_Home");
  EXPECT_EQ(viaConst.seen, (std::vector<std::string>{"Map_Home"}));
  EXPECT_EQ(viaObservable.seen, (std::vector<std::string>{"Map_Home"}));
}

TEST(Signal, ObservableOutlivingTheSignalIsInert) {
  // Declared outside the block so that it outlives the signal it is taken from.
  Observable<int> observable;
  {
    Signal<int> signal;
    observable = signal.AsObservable();
  }
  int calls = 0;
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
  // Subscribe hands its callback to this function, and the returned handle owns the way back out.
  auto adapter = Observable<int>::Create([&](std::function<void(const int&)> fn) {
    listeners.push_back(std::move(fn));
    const std::size_t index = listeners.size() - 1;
    // The slot is emptied, not erased, so the indexes held by other handles stay valid. The index
    // is captured by value because it is a local of the enclosing call.
    return Subscription::FromFunction([&listeners, index] { listeners[index] = nullptr; });
  });
  Recorder<int> r;
  Subscription sub = adapter.Subscribe(r.Fn());
  // Plays the part of the foreign API, which calls its listener directly.
  listeners[0](4);
  sub.Dispose();
  EXPECT_EQ(listeners[0], nullptr);
  EXPECT_EQ(r.seen, (std::vector<int>{4}));
}

TEST(Event, EmitPassesAllArgumentsInSubscriptionOrder) {
  Event<int, std::string> dropped;
  std::vector<std::string> seen;
  Subscription a = dropped.Subscribe(
      [&](int slot, const std::string& who) { seen.push_back(who + "@" + std::to_string(slot)); });
  Subscription b = dropped.Subscribe(
      [&](int slot, const std::string&) { seen.push_back(std::to_string(slot)); });
  dropped.Emit(3, "head");
  // One Emit calls "a" and then "b", each with both arguments.
  EXPECT_EQ(seen, (std::vector<std::string>{"head@3", "3"}));
}

TEST(Event, NoArgumentEventAndItsObservableView) {
  Event<> tick;
  int ticks = 0;
  Subscription direct = tick.Subscribe([&] { ++ticks; });
  Observable<> view = tick.AsObservable();
  Subscription viaView = view.Subscribe([&] { ticks += 10; });
  tick.Emit();
  EXPECT_EQ(ticks, 11);
  // Disposing a handle obtained through the view removes the subscriber from the event itself, so
  // only the direct one is left.
  viaView.Dispose();
  EXPECT_EQ(tick.SubscriberCount(), 1u);
}

}  // namespace
}  // namespace engine
