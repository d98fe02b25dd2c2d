// Observable: the connect-only, type-erased view of a stream of notifications.
#pragma once

#include "engine/reactive/subscription.h"

#include <functional>
#include <memory>
#include <utility>

namespace engine {

namespace detail {

/// Anything that can be subscribed to with a callback taking `const Args&...`.
template <typename... Args>
class StreamSource {
 public:
  using Callback = std::function<void(const Args&...)>;
  virtual ~StreamSource() = default;
  virtual Subscription Subscribe(Callback fn) = 0;
};

template <typename F, typename... Args>
class FunctionStream final : public StreamSource<Args...> {
 public:
  explicit FunctionStream(F subscribe) : subscribe_(std::move(subscribe)) {}
  Subscription Subscribe(typename StreamSource<Args...>::Callback fn) override {
    return subscribe_(std::move(fn));
  }

 private:
  F subscribe_;
};

}  // namespace detail

/// Connect-only view of a stream (an Event, an ObservableValue or a derived stream):
/// it can be subscribed to but not published on. Cheap to copy; copies share the source, which
/// lives as long as any view of it. A default-constructed Observable never notifies.
/// Observable<T> carries one value per notification; Observable<> carries none.
template <typename... Args>
class Observable {
 public:
  using Callback = std::function<void(const Args&...)>;

  Observable() = default;
  explicit Observable(std::shared_ptr<detail::StreamSource<Args...>> source)
      : source_(std::move(source)) {}

  /// A stream whose Subscribe runs `subscribe(callback)`, which must return the Subscription
  /// that stops the callback. For adapters and derived streams.
  template <typename F>
  [[nodiscard]] static Observable Create(F subscribe) {
    return Observable(std::make_shared<detail::FunctionStream<F, Args...>>(std::move(subscribe)));
  }

  /// Calls `fn` for each later notification (values also deliver their current value at once).
  [[nodiscard]] Subscription Subscribe(Callback fn) const {
    // Pin the source: the callback may destroy the last other reference to it.
    auto source = source_;
    return source ? source->Subscribe(std::move(fn)) : Subscription();
  }

  [[nodiscard]] Observable AsObservable() const { return *this; }

 private:
  std::shared_ptr<detail::StreamSource<Args...>> source_;
};

}  // namespace engine
