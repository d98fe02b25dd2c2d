// Cost of notifying through the reactive values library. Goal: setting an ObservableValue<int>
// with 10 subscribers takes at most 100 ns.
#include "engine/reactive/reactive.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using engine::Event;
using engine::ObservableValue;
using engine::Subscription;
using engine::SubscriptionBag;

// Each set alternates between two values, so every iteration notifies every subscriber.
void BM_ObservableValueSet(benchmark::State& state) {
  ObservableValue<int> value(0);
  std::int64_t sum = 0;
  SubscriptionBag bag;
  for (int i = 0; i < state.range(0); ++i) bag.Add(value.Subscribe([&sum](int v) { sum += v; }));
  int next = 1;
  for (auto _ : state) {
    value.SetValue(next);
    next ^= 1;
  }
  benchmark::DoNotOptimize(sum);
  state.counters["subscribers"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ObservableValueSet)->Arg(1)->Arg(10)->Arg(100);

// Setting the value it already holds: no subscriber runs. The value is read through a pointer the
// compiler must assume escapes and the input is opaque, so the compare is done every iteration;
// a notification during the loop fails the benchmark.
void BM_ObservableValueSetEqual(benchmark::State& state) {
  ObservableValue<int> value(7);
  SubscriptionBag bag;
  long notified = 0;
  for (int i = 0; i < 10; ++i) bag.Add(value.Subscribe([&notified](int) { ++notified; }));
  notified = 0;
  ObservableValue<int>* target = &value;
  benchmark::DoNotOptimize(target);
  int same = 7;
  for (auto _ : state) {
    benchmark::DoNotOptimize(same);
    target->SetValue(same);
    benchmark::ClobberMemory();
  }
  if (notified != 0) state.SkipWithError("an equal value notified subscribers");
}
BENCHMARK(BM_ObservableValueSetEqual);

void BM_EventEmit(benchmark::State& state) {
  Event<int> event;
  std::int64_t sum = 0;
  SubscriptionBag bag;
  for (int i = 0; i < 10; ++i) bag.Add(event.Subscribe([&sum](int v) { sum += v; }));
  int next = 0;
  for (auto _ : state) event.Emit(++next);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventEmit);

// Subscribing (with the initial delivery) and disposing again, next to 10 other subscribers.
void BM_ObservableValueSubscribeDispose(benchmark::State& state) {
  ObservableValue<int> value(3);
  SubscriptionBag bag;
  for (int i = 0; i < 10; ++i) bag.Add(value.Subscribe([](int v) { benchmark::DoNotOptimize(v); }));
  for (auto _ : state) {
    Subscription s = value.Subscribe([](int v) { benchmark::DoNotOptimize(v); });
  }
}
BENCHMARK(BM_ObservableValueSubscribeDispose);

// Setting one input of an And with 10 subscribers; the result flips on every set.
void BM_AndSet(benchmark::State& state) {
  ObservableValue<bool> a(true);
  ObservableValue<bool> b(false);
  auto both = engine::And(a, b);
  std::int64_t trues = 0;
  SubscriptionBag bag;
  for (int i = 0; i < 10; ++i) bag.Add(both.Subscribe([&trues](bool v) { trues += v; }));
  bool next = true;
  for (auto _ : state) {
    b.SetValue(next);
    next = !next;
  }
  benchmark::DoNotOptimize(trues);
}
BENCHMARK(BM_AndSet);

}  // namespace

BENCHMARK_MAIN();
