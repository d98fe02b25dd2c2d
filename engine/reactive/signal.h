// Signal: a stream of values that its owner publishes and others subscribe to.
#pragma once

#include "engine/reactive/detail/signal_state.h"
#include "engine/reactive/observable.h"
#include "engine/reactive/subscription.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

/// The payload of a notification that carries nothing: a Signal<NoValue> only says that something
/// happened.
struct NoValue {
  friend bool operator==(NoValue, NoValue) { return true; }
};

/// A stream of T published by its owner with Emit. Subscribers are called synchronously, in
/// subscription order; a new subscriber gets only later values. Hand out `const Signal&` or
/// AsObservable() as the connect-only view. Destroying the signal drops all subscribers (also
/// from inside a callback); views and subscriptions that outlive it are inert.
/// Not copyable or movable: subscriptions and views refer to this one stream. Main-thread only.
template <typename T>
class Signal {
 public:
  using Callback = std::function<void(const T&)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() { state_->Close(); }

  /// Delivers `value` to every subscriber present now (see detail/subscriber_list.h for the
  /// rules when callbacks subscribe, dispose or publish again).
  void Emit(const T& value) { detail::SignalState<T>::Publish(state_, value); }
  /// The no-payload form: `signal.Emit()` for a Signal<NoValue>.
  void Emit() requires std::is_same_v<T, NoValue> { Emit(NoValue{}); }

  [[nodiscard]] Subscription Subscribe(Callback fn) const {
    return state_->Subscribe(std::move(fn));
  }
  /// For Signal<NoValue>: subscribe with a callback taking no argument.
  [[nodiscard]] Subscription Subscribe(
      std::function<void()> fn) const requires std::is_same_v<T, NoValue> {
    return Subscribe([fn = std::move(fn)](const NoValue&) { fn(); });
  }

  [[nodiscard]] Observable<T> AsObservable() const { return Observable<T>(state_); }
  [[nodiscard]] std::size_t SubscriberCount() const { return state_->Count(); }

 private:
  std::shared_ptr<detail::SignalState<T>> state_ = std::make_shared<detail::SignalState<T>>();
};

}  // namespace engine
