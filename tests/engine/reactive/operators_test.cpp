/*
 * Covers the operators Map, And, DropRepeats, Filter and DropFirst on values and on event streams.
 * Applied to values alone, Map, And and DropRepeats give a read-only value that delivers its
 * result at once and then only changes; an event has no current value, so its subscribers wait for
 * an emit. Derived values subscribe to their sources only while they have subscribers themselves,
 * and so the tests also check subscriber counts and sources destroyed early.
 */
#include "engine/reactive/operators.h"

#include "tests/engine/reactive/recorder.h"

#include "engine/reactive/event.h"
#include "engine/reactive/observable_value.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using test::Recorder;

TEST(Map, OnValueGivesMappedValueAtOnceAndOnlyWhenTheResultChanges) {
  ObservableValue<int> score(3);
  // Changes are judged by the mapped result, not the source: the score changes four times, but v /
  // 10 changes only twice after the initial 0.
  auto tens = Map(score, [](int v) { return v / 10; });
  Recorder<int> r;
  Subscription sub = tens.Subscribe(r.Fn());
  score.SetValue(7);   // still 0: not passed on
  score.SetValue(12);  // 1
  score.SetValue(19);  // still 1
  score.SetValue(3);   // 0
  EXPECT_EQ(r.seen, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(tens.Value(), 0);
}

TEST(Map, OnReadOnlyViewChangesTypeAndChains) {
  ObservableValue<int> count(1);
  ReadOnlyObservableValue<int> view = count.ReadOnly();
  // The inner Map result is a temporary, so the outer one must keep what it needs of it. A count
  // of 1 becomes 2 and then "2"; 5 becomes 10 and then "10".
  ReadOnlyObservableValue<std::string> label =
      Map(Map(view, [](int v) { return v * 2; }), [](int v) { return std::to_string(v); });
  Recorder<std::string> r;
  Subscription sub = label.Subscribe(r.Fn());
  count.SetValue(5);
  EXPECT_EQ(label.Value(), "10");
  EXPECT_EQ(r.seen, (std::vector<std::string>{"2", "10"}));
}

TEST(Map, OnStreamMapsEveryNotification) {
  Event<int> event;
  // Mapping a stream adds no change filter: 1 and 3 both give true, and both are passed on.
  Observable<bool> odd = Map(event, [](int v) { return v % 2 == 1; });
  Recorder<bool> r;
  Subscription sub = odd.Subscribe(r.Fn());
  event.Emit(1);
  event.Emit(3);
  event.Emit(4);
  EXPECT_EQ(r.seen, (std::vector<bool>{true, true, false}));
}

TEST(Map, EachSubscriberHasItsOwnChangeFilter) {
  ObservableValue<int> value(0);
  auto sign = Map(value, [](int v) { return v > 0; });
  Recorder<bool> early;
  Subscription a = sign.Subscribe(early.Fn());
  value.SetValue(5);
  // Joins when the sign is already true, so its list starts there. The step from 5 to 6 leaves the
  // result true and reaches neither recorder.
  Recorder<bool> late;
  Subscription b = sign.Subscribe(late.Fn());
  value.SetValue(6);
  EXPECT_EQ(early.seen, (std::vector<bool>{false, true}));
  EXPECT_EQ(late.seen, (std::vector<bool>{true}));
}

// One row: the starting values, then a sequence of sets ('a' or 'b', new value) and every
// result the subscriber must see, starting with the one delivered at subscription.
struct AndCase {
  // Becomes part of the generated test's name, so it has to be unique among the rows and a valid
  // GoogleTest name, such as letters and digits only.
  const char* name;
  bool a0;
  bool b0;
  std::vector<std::pair<char, bool>> sets;
  std::vector<bool> expected;
};

class AndTable : public ::testing::TestWithParam<AndCase> {};

TEST_P(AndTable, DeliversCurrentResultAtOnceThenChangesOnly) {
  const AndCase& c = GetParam();
  ObservableValue<bool> a(c.a0);
  ObservableValue<bool> b(c.b0);
  ReadOnlyObservableValue<bool> both = And(a, b);
  Recorder<bool> r;
  Subscription sub = both.Subscribe(r.Fn());
  // The conditional picks a reference to one of the two sources; a letter other than 'a' sets b.
  for (const auto& [which, v] : c.sets) (which == 'a' ? a : b).SetValue(v);
  EXPECT_EQ(r.seen, c.expected);
  // Whatever was set, the derived value must agree with a plain && of the sources.
  EXPECT_EQ(both.Value(), a.Value() && b.Value());
}

// In RepeatedResultNotPassed the inputs are never true together: a goes on and off before b goes
// on, so the result stays false and only the initial false is seen. OnOffOn drops and restores
// each input in turn, which gives four changes after the initial true.
INSTANTIATE_TEST_SUITE_P(
    And, AndTable,
    ::testing::Values(AndCase{"BothFalse", false, false, {}, {false}},
                      AndCase{"BothTrue", true, true, {}, {true}},
                      AndCase{"OneFalse", true, false, {}, {false}},
                      AndCase{"BecomesTrue", true, false, {{'b', true}}, {false, true}},
                      AndCase{"OtherStaysFalse", false, false, {{'a', true}}, {false}},
                      AndCase{"RepeatedResultNotPassed",
                              false,
                              false,
                              {{'a', true}, {'a', false}, {'b', true}},
                              {false}},
                      AndCase{"OnOffOn",
                              true,
                              true,
                              {{'a', false}, {'a', true}, {'b', false}, {'b', true}},
                              {true, false, true, false, true}}),
    [](const ::testing::TestParamInfo<AndCase>& row) { return row.param.name; });

TEST(And, OfStreamAndValueWaitsForBothThenReportsChanges) {
  Event<bool> dragging;
  ObservableValue<bool> started(true);
  Observable<bool> both = And(dragging, started);
  Recorder<bool> r;
  Subscription sub = both.Subscribe(r.Fn());
  EXPECT_TRUE(r.seen.empty());  // the stream has said nothing yet
  dragging.Emit(true);
  // The first true completes the pair and reports true; this one leaves the result as it is.
  // Setting started to false then reports false, using the last value the stream gave.
  dragging.Emit(true);
  started.SetValue(false);
  EXPECT_EQ(r.seen, (std::vector<bool>{true, false}));
}

TEST(And, SubscriberThatDisposesItselfIsNotCalledAgain) {
  ObservableValue<bool> a(true);
  ObservableValue<bool> b(true);
  auto both = And(a, b);
  int calls = 0;
  // Declared ahead of the assignment so that the callback can refer to it. The first call comes
  // from inside Subscribe, before sub is assigned, but it carries true and so does not touch sub.
  Subscription sub;
  sub = both.Subscribe([&](bool v) {
    ++calls;
    if (!v) sub.Dispose();
  });
  a.SetValue(false);
  // The callback has disposed its subscription during the previous set, so calls stays at 2: the
  // initial true and the false. Both sources must have lost their subscriber as well.
  a.SetValue(true);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(a.SubscriberCount(), 0u);
  EXPECT_EQ(b.SubscriberCount(), 0u);
}

TEST(DerivedValue, HoldsSourceSubscriptionsOnlyWhileSubscribed) {
  ObservableValue<bool> a(true);
  ObservableValue<bool> b(false);
  // Combining the sources subscribes to nothing yet, as the count of 0 on a shows.
  auto both = And(a, Map(b, [](bool v) { return !v; }));
  EXPECT_EQ(a.SubscriberCount(), 0u);
  {
    // Each subscriber opens its own connections to the sources, so two of them give two on a and,
    // through Map, two on b.
    Subscription first = both.Subscribe([](bool) {});
    Subscription second = both.Subscribe([](bool) {});
    EXPECT_EQ(a.SubscriberCount(), 2u);
    EXPECT_EQ(b.SubscriberCount(), 2u);
  }
  EXPECT_EQ(a.SubscriberCount(), 0u);
  EXPECT_EQ(b.SubscriberCount(), 0u);
  // The value can be read without any subscriber: a is true and b is false, which Map negates, so
  // the result is true.
  EXPECT_TRUE(both.Value());
}

TEST(DerivedValue, OutlivesItsSourcesSafely) {
  std::optional<ObservableValue<bool>> a(std::in_place, true);
  std::optional<ObservableValue<bool>> b(std::in_place, true);
  auto both = And(*a, *b);
  Recorder<bool> r;
  Subscription sub = both.Subscribe(r.Fn());
  // With the sources gone, the derived value goes on answering from their last values, true and
  // true.
  a.reset();
  b.reset();
  EXPECT_TRUE(both.Value());
  sub.Dispose();
  Recorder<bool> late;
  // Made after both sources were destroyed, this subscription must still start with the current
  // result.
  Subscription again = both.Subscribe(late.Fn());
  EXPECT_EQ(r.seen, (std::vector<bool>{true}));
  EXPECT_EQ(late.seen, (std::vector<bool>{true}));
}

TEST(DerivedValue, NestedSetThroughMapEndsOnCurrentValue) {
  ObservableValue<int> value(0);
  auto doubled = Map(value, [](int v) { return 2 * v; });
  Recorder<int> clampSeen;
  Recorder<int> laterSeen;
  // Setting 50 gives 100, which is above 20, so this callback sets the source to 10 while the
  // round is still running. It is then called again with 20, which is not above the limit, and the
  // nesting ends. The subscriber after it must get 20 and never the outdated 100.
  Subscription clamp = doubled.Subscribe([&](int v) {
    clampSeen.seen.push_back(v);
    if (v > 20) value.SetValue(10);
  });
  Subscription later = doubled.Subscribe(laterSeen.Fn());
  value.SetValue(50);
  EXPECT_EQ(clampSeen.seen, (std::vector<int>{0, 100, 20}));
  EXPECT_EQ(laterSeen.seen, (std::vector<int>{0, 20}));
}

TEST(DropRepeats, OnStreamDropsRepeats) {
  Event<int> event;
  Recorder<int> r;
  Subscription sub = DropRepeats(event).Subscribe(r.Fn());
  // Only neighbours are compared, so the last 1 passes because a 2 came between.
  for (int v : {1, 1, 2, 2, 1}) event.Emit(v);
  EXPECT_EQ(r.seen, (std::vector<int>{1, 2, 1}));
}

TEST(DropRepeats, OnValueIsAValueAgain) {
  ObservableValue<int> value(1);
  // On a value the result is again a value, so it can be read with Value() and not only subscribed
  // to.
  ReadOnlyObservableValue<int> noRepeats = DropRepeats(value);
  Recorder<int> r;
  Subscription sub = noRepeats.Subscribe(r.Fn());
  value.SetValue(2);
  EXPECT_EQ(noRepeats.Value(), 2);
  EXPECT_EQ(r.seen, (std::vector<int>{1, 2}));
}

TEST(Filter, PassesOnlyMatchingValuesIncludingTheCurrentOne) {
  ObservableValue<int> value(4);
  Recorder<int> r;
  // The current 4 matches and arrives at once, while 5 and 7 are held back. The filter is a
  // temporary, so the subscription has to work without it.
  Subscription sub = Filter(value, [](int v) { return v % 2 == 0; }).Subscribe(r.Fn());
  for (int v : {5, 6, 7, 8}) value.SetValue(v);
  EXPECT_EQ(r.seen, (std::vector<int>{4, 6, 8}));
}

TEST(DropFirst, OnValueDropsTheCurrentValueForEachSubscriber) {
  ObservableValue<int> value(1);
  // The count belongs to each subscription, not to the operator: a skips the 1 and b skips the 2
  // that was current when it joined.
  Observable<int> changes = DropFirst(value, 1);
  Recorder<int> a;
  Recorder<int> b;
  Subscription sa = changes.Subscribe(a.Fn());
  value.SetValue(2);
  Subscription sb = changes.Subscribe(b.Fn());
  value.SetValue(3);
  EXPECT_EQ(a.seen, (std::vector<int>{2, 3}));
  EXPECT_EQ(b.seen, (std::vector<int>{3}));
}

TEST(DropFirst, OnStreamDropsTheFirstN) {
  Event<int> event;
  Recorder<int> r;
  // An event delivers nothing on subscribing, so the two dropped values are the first two emitted,
  // 1 and 2.
  Subscription sub = DropFirst(event, 2).Subscribe(r.Fn());
  for (int v : {1, 2, 3, 4}) event.Emit(v);
  EXPECT_EQ(r.seen, (std::vector<int>{3, 4}));
}

}  // namespace
}  // namespace engine
