// Values and streams derived from others: Map, And, DropRepeats, Filter, DropFirst.
//
// Every operator accepts a value (ObservableValue, ReadOnlyObservableValue, a derived value)
// or a stream (Event with one argument, Observable). A value is a stream that delivers its
// current value at subscription, so operators on values see it first.
//
// Lifetime: a derived value or stream holds no subscription of its own. Each Subscribe on it
// subscribes to its sources, and disposing that Subscription disposes those source
// subscriptions; nothing is held while nobody listens. Derived views keep their sources'
// state alive (like any view). The handle And returns stays Active() until disposed, even
// after its sources are gone (disposing it is then a no-op). Mapping functions and predicates
// are called once per source notification per subscriber, and by Value(); keep them free of
// side effects.
#pragma once

#include "engine/reactive/observable.h"
#include "engine/reactive/observable_value.h"
#include "engine/reactive/subscription.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {

/// Something with a current value: it has ReadOnly().
template <typename S>
concept ValueLike = requires(const S& s) {
  s.ReadOnly();
};

/// Something that can be viewed as an Observable of one value type.
template <typename S>
concept StreamLike = requires(const S& s) {
  s.AsObservable();
};

template <typename O>
struct StreamArg {};
template <typename T>
struct StreamArg<Observable<T>> {
  using type = T;
};

/// The value type carried by a value or single-argument stream.
template <StreamLike S>
using StreamValueT = typename StreamArg<decltype(std::declval<const S&>().AsObservable())>::type;

/// What the operators accept: a value, or a stream carrying exactly one value per notification.
template <typename S>
concept SingleStream = StreamLike<S> && requires {
  typename StreamValueT<S>;
};

/// Wraps `cb` so that it only sees values that differ (operator!=) from the last one passed.
template <typename T>
auto WithoutRepeats(std::function<void(const T&)> cb) {
  return [cb = std::move(cb), last = std::optional<T>()](const T& v) mutable {
    if (last && !(*last != v)) return;
    last = v;
    cb(v);
  };
}

/// Subscribes `cb` to the logical AND of the latest values of `a` and `b`: called once both
/// have delivered a value, then whenever the result changes.
inline Subscription SubscribeAnd(const Observable<bool>& a, const Observable<bool>& b,
                                 std::function<void(const bool&)> cb) {
  struct State {
    std::optional<bool> a, b, last;
    std::function<void(const bool&)> cb;
    Subscription fromA, fromB;
  };
  auto state = std::make_shared<State>();
  state->cb = std::move(cb);
  // The source callbacks hold the state weakly; the returned handle owns it.
  auto on = [weak = std::weak_ptr<State>(state)](std::optional<bool> State::*input) {
    return [weak, input](const bool& v) {
      auto s = weak.lock();
      if (!s) return;
      (*s).*input = v;
      if (!s->a || !s->b) return;
      const bool result = *s->a && *s->b;
      if (s->last == result) return;
      s->last = result;
      s->cb(result);
    };
  };
  state->fromA = a.Subscribe(on(&State::a));
  state->fromB = b.Subscribe(on(&State::b));
  return Subscription::FromFunction([state] {
    state->fromA.Dispose();
    state->fromB.Dispose();
  });
}

}  // namespace detail

/// Maps every value of `source` through `fn`. On a value: a derived value whose Value() is
/// fn(source.Value()) and which notifies only when the mapped result changes. On a stream:
/// a stream of fn(v) for every v.
template <detail::SingleStream S, typename F>
[[nodiscard]] auto Map(const S& source, F fn) {
  using T = detail::StreamValueT<S>;
  using U = std::decay_t<std::invoke_result_t<const F&, const T&>>;
  using Callback = std::function<void(const U&)>;
  if constexpr (detail::ValueLike<S>) {
    auto src = source.ReadOnly();
    return ReadOnlyObservableValue<U>::Create(
        [src, fn] { return fn(src.Value()); },
        [src, fn](Callback cb) {
          return src.Subscribe([fn, withoutRepeats = detail::WithoutRepeats<U>(std::move(cb))](
                                   const T& v) mutable { withoutRepeats(fn(v)); });
        });
  } else {
    auto src = source.AsObservable();
    return Observable<U>::Create([src, fn](Callback cb) {
      return src.Subscribe([fn, cb = std::move(cb)](const T& v) { cb(fn(v)); });
    });
  }
}

/// Logical AND of two bools. Subscribers get the result once both sources have a value (at
/// once when both are values), then only when the result changes. On two values the result
/// is a derived value with Value() = a.Value() && b.Value(); otherwise a stream.
template <detail::SingleStream A, detail::SingleStream B>
requires std::same_as < detail::StreamValueT<A>,
bool >
    &&std::same_as<detail::StreamValueT<B>, bool> [[nodiscard]] auto And(const A& a, const B& b) {
  auto subscribe = [sa = a.AsObservable(),
                    sb = b.AsObservable()](const std::function<void(const bool&)>& cb) {
    return detail::SubscribeAnd(sa, sb, cb);
  };
  if constexpr (detail::ValueLike<A> && detail::ValueLike<B>) {
    return ReadOnlyObservableValue<bool>::Create(
        [ra = a.ReadOnly(), rb = b.ReadOnly()] { return ra.Value() && rb.Value(); },
        std::move(subscribe));
  } else {
    return Observable<bool>::Create(std::move(subscribe));
  }
}

/// Passes on a value only when it differs (operator!=) from the last one passed to the same
/// subscriber; the first always passes. On a value the result is a value again.
template <detail::SingleStream S>
[[nodiscard]] auto DropRepeats(const S& source) {
  using T = detail::StreamValueT<S>;
  using Callback = std::function<void(const T&)>;
  auto src = source.AsObservable();
  auto subscribe = [src](Callback cb) {
    return src.Subscribe(detail::WithoutRepeats<T>(std::move(cb)));
  };
  if constexpr (detail::ValueLike<S>) {
    return ReadOnlyObservableValue<T>::Create([view = source.ReadOnly()] { return view.Value(); },
                                              std::move(subscribe));
  } else {
    return Observable<T>::Create(std::move(subscribe));
  }
}

/// A stream of the values of `source` for which `pred` holds (on a value: including the
/// current value at subscription, if it passes).
template <detail::SingleStream S, typename P>
[[nodiscard]] auto Filter(const S& source, P pred) {
  using T = detail::StreamValueT<S>;
  return Observable<T>::Create(
      [src = source.AsObservable(), pred](std::function<void(const T&)> cb) {
        return src.Subscribe([pred, cb = std::move(cb)](const T& v) {
          if (pred(v)) cb(v);
        });
      });
}

/// A stream that drops the first `count` values each subscriber would get. DropFirst(value, 1)
/// is "changes only": the current value at subscription is dropped.
template <detail::SingleStream S>
[[nodiscard]] auto DropFirst(const S& source, std::size_t count) {
  using T = detail::StreamValueT<S>;
  return Observable<T>::Create(
      [src = source.AsObservable(), count](std::function<void(const T&)> cb) {
        return src.Subscribe([left = count, cb = std::move(cb)](const T& v) mutable {
          if (left > 0) {
            --left;
            return;
          }
          cb(v);
        });
      });
}

}  // namespace engine
