/*
 * Builds the main reactive types and operators through the single umbrella header, chiefly to
 * prove that the templates instantiate with each kind of source, then checks a few results.
 */
#include "tests/engine/reactive/recorder.h"

#include "engine/reactive/reactive.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ReactiveSmoke, Compiles) {
  ObservableValue<int> v(1);
  test::Recorder<int> r;
  Subscription s = v.Subscribe(r.Fn());
  v.SetValue(2);
  Subject<Unit> sig;
  Event<int> ev;
  Event<int, int> ev2;
  Subject<int> sub;
  auto sel = Select(v, [](int x) { return x * 2; });
  auto sel2 = Select(sub, [](int x) { return x * 2; });
  ObservableValue<bool> a(true), b(false);
  auto both = And(a, b);
  auto both2 = And(a.AsObservable(), b);
  auto d = DistinctUntilChanged(sub);
  auto d2 = DistinctUntilChanged(v);
  auto w = Where(v, [](int x) { return x > 0; });
  auto k = Skip(ev.AsObservable(), 1);
  (void)k;
  SubscriptionBag bag;
  sig.Subscribe([] {}).AddTo(bag);
  EXPECT_EQ(r.seen, (std::vector<int>{1, 2}));
  // The selected value follows its source from 1 to 2 and doubles it.
  EXPECT_EQ(sel.Value(), 4);
  EXPECT_FALSE(both.Value());
}

}  // namespace
}  // namespace engine
