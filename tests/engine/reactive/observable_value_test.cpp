/*
 * Pins down what subscribers of an ObservableValue and of its read-only view are told, and when:
 * the current value while they subscribe, then each change in subscription order, and nothing for
 * an equal value. Typed tests run the shared rules over four value types; the plain tests after
 * them cover disposal, a source that is destroyed first and a callback that throws. A Recorder's
 * callback points back at the Recorder, so each one is declared before its subscription and
 * outlives it.
 */
#include "engine/reactive/observable_value.h"

#include "tests/engine/reactive/recorder.h"

#include "engine/reactive/subscription_bag.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using test::Recorder;

// Three distinct values of each type under test, in the order the tests set them.
template <typename T>
struct Samples;
template <>
struct Samples<int> {
  static std::vector<int> Get() { return {0, 7, -3}; }
};
template <>
struct Samples<bool> {
  // A bool has just two values, so the third sample repeats the first. The typed tests only need
  // neighbouring samples to differ.
  static std::vector<bool> Get() { return {false, true, false}; }
};
template <>
struct Samples<float> {
  static std::vector<float> Get() { return {0.5f, 1.25f, -2.0f}; }
};
template <>
struct Samples<std::string> {
  static std::vector<std::string> Get() { return {"Map_Home", "Map_Farm", ""}; }
};

template <typename T>
class ObservableValueTyped : public ::testing::Test {
 protected:
  // The fixture is a template, so the tests must reach this member through this->; a bare s would
  // not be found.
  std::vector<T> s = Samples<T>::Get();
};
using ValueTypes = ::testing::Types<int, bool, float, std::string>;
TYPED_TEST_SUITE(ObservableValueTyped, ValueTypes);

TYPED_TEST(ObservableValueTyped, NewSubscriberGetsCurrentValueAtOnce) {
  ObservableValue<TypeParam> value(this->s[1]);
  Recorder<TypeParam> r;
  Subscription sub = value.Subscribe(r.Fn());
  EXPECT_EQ(r.seen, (std::vector<TypeParam>{this->s[1]}));
}

TYPED_TEST(ObservableValueTyped, DifferentValueNotifiesAllInSubscriptionOrder) {
  ObservableValue<TypeParam> value(this->s[0]);
  std::vector<std::pair<int, TypeParam>> seen;
  SubscriptionBag bag;
  for (int i = 0; i < 3; ++i) {
    bag.Add(value.Subscribe([&seen, i](const TypeParam& v) { seen.emplace_back(i, v); }));
  }
  // Each Subscribe call above already recorded the starting value, so those three entries are
  // cleared to leave only the round that SetValue causes.
  seen.clear();
  value.SetValue(this->s[1]);
  EXPECT_EQ(value.Value(), this->s[1]);
  const std::vector<std::pair<int, TypeParam>> expected{
      {0, this->s[1]}, {1, this->s[1]}, {2, this->s[1]}};
  EXPECT_EQ(seen, expected);
}

TYPED_TEST(ObservableValueTyped, EqualValueNotifiesNobody) {
  ObservableValue<TypeParam> value(this->s[1]);
  Recorder<TypeParam> r;
  Subscription sub = value.Subscribe(r.Fn());
  value.SetValue(this->s[1]);
  // Assignment follows the same rule as SetValue: the first one changes the value and notifies,
  // the second is equal and stays silent.
  value = this->s[2];
  value = this->s[2];
  EXPECT_EQ(r.seen, (std::vector<TypeParam>{this->s[1], this->s[2]}));
}

TYPED_TEST(ObservableValueTyped, ReadOnlyViewFollowsTheValue) {
  ObservableValue<TypeParam> value(this->s[0]);
  ReadOnlyObservableValue<TypeParam> view = value.ReadOnly();
  Recorder<TypeParam> r;
  Subscription sub = view.Subscribe(r.Fn());
  value.SetValue(this->s[1]);
  EXPECT_EQ(view.Value(), this->s[1]);
  EXPECT_EQ(r.seen, (std::vector<TypeParam>{this->s[0], this->s[1]}));
}

TEST(ObservableValue, DefaultConstructedHoldsDefaultValue) {
  ObservableValue<int> value;
  EXPECT_EQ(value.Value(), 0);
  ObservableValue<std::string> text;
  EXPECT_EQ(text.Value(), "");
}

// The way components use it: a private member, exposed as a read-only property.
class Board {
 public:
  ReadOnlyObservableValue<bool> GameStarted() const { return gameStarted_.ReadOnly(); }
  void Start() { gameStarted_.SetValue(true); }

 private:
  ObservableValue<bool> gameStarted_{false};
};

TEST(ObservableValue, UsableAsMemberBehindReadOnlyAccessor) {
  Board board;
  Recorder<bool> r;
  Subscription sub = board.GameStarted().Subscribe(r.Fn());  // the temporary view may go
  board.Start();
  // The second Start sets true over true, so the recorder ends with false, true and no third
  // entry.
  board.Start();
  EXPECT_TRUE(board.GameStarted().Value());
  EXPECT_EQ(r.seen, (std::vector<bool>{false, true}));
}

TEST(ObservableValue, DisposedSubscriberIsNotNotified) {
  ObservableValue<int> value(1);
  Recorder<int> kept;
  Recorder<int> gone;
  Subscription a = value.Subscribe(kept.Fn());
  Subscription b = value.Subscribe(gone.Fn());
  b.Dispose();
  value.SetValue(2);
  EXPECT_EQ(kept.seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(gone.seen, (std::vector<int>{1}));
  EXPECT_EQ(value.SubscriberCount(), 1u);
}

TEST(ObservableValue, ViewOutlivingTheValueKeepsLastValueAndNeverNotifies) {
  // The optional lets the test destroy the value in mid-scope while the view and the subscription
  // live on.
  std::optional<ObservableValue<int>> value(std::in_place, 4);
  ReadOnlyObservableValue<int> view = value->ReadOnly();
  Recorder<int> before;
  Subscription sub = view.Subscribe(before.Fn());
  value.reset();
  EXPECT_EQ(view.Value(), 4);
  Recorder<int> after;
  Subscription late = view.Subscribe(after.Fn());
  EXPECT_EQ(after.seen, (std::vector<int>{4}));  // still a value: current value at once
  // No change can come once the source is gone, so the late subscriber gets 4 once and its
  // subscription is inactive from the start.
  EXPECT_FALSE(late.Active());
  EXPECT_EQ(before.seen, (std::vector<int>{4}));
}

TEST(ObservableValue, DestroyingItReleasesTheSubscribersCallbacks) {
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> watch = token;
  // Declared outside the block so that it outlives the value: the callback and the token it owns
  // must go with the value, even while a subscription is still held.
  Subscription sub;
  {
    ObservableValue<int> value;
    ReadOnlyObservableValue<int> view = value.ReadOnly();
    // A callback holding a view of its own source would otherwise keep it alive forever.
    sub = value.Subscribe([token = std::move(token), view](int) {});
  }
  EXPECT_TRUE(watch.expired());
}

TEST(ReadOnlyObservableValue, DefaultConstructedIsAConstantDefault) {
  ReadOnlyObservableValue<int> view;
  EXPECT_EQ(view.Value(), 0);
  Recorder<int> r;
  Subscription sub = view.Subscribe(r.Fn());
  EXPECT_EQ(r.seen, (std::vector<int>{0}));
  EXPECT_FALSE(sub.Active());
  Recorder<int> stream;
  Subscription viaStream = view.AsObservable().Subscribe(stream.Fn());
  EXPECT_EQ(stream.seen, (std::vector<int>{0}));
}

TEST(ReadOnlyObservableValue, AsObservableDeliversCurrentValueThenChanges) {
  ObservableValue<int> value(1);
  Recorder<int> r;
  Subscription sub = value.ReadOnly().AsObservable().Subscribe(r.Fn());
  value.SetValue(2);
  EXPECT_EQ(r.seen, (std::vector<int>{1, 2}));
}

TEST(ObservableValue, ThrowingSubscriberStopsTheRoundButLeavesTheValueUsable) {
  ObservableValue<int> value(0);
  Recorder<int> after;
  // Throws only for 1, so subscribing at 0 and the later change to 2 pass through it.
  Subscription thrower = value.Subscribe([](int v) {
    if (v == 1) throw std::runtime_error("boom");
  });
  // Subscribed after the thrower, so the exception ends the round before its turn: it misses 1 and
  // records 0 and 2.
  Subscription later = value.Subscribe(after.Fn());
  EXPECT_THROW(value.SetValue(1), std::runtime_error);
  // The new value is stored before subscribers are called, so it stays although the round was cut
  // short.
  EXPECT_EQ(value.Value(), 1);
  thrower.Dispose();  // must be removed at once: no round is in flight any more
  EXPECT_EQ(value.SubscriberCount(), 1u);
  value.SetValue(2);
  EXPECT_EQ(after.seen, (std::vector<int>{0, 2}));
}

}  // namespace
}  // namespace engine
