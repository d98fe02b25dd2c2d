// ObservableValue: a value cell with subscribers, and ReadOnlyObservableValue, its view.
//
// Contract (each point is tested in tests/engine/reactive/):
// - Subscribe delivers the current value at once, then every change, synchronously and in
//   subscription order. Setting a value equal to the current one (by operator!=) notifies
//   nobody.
// - Re-entrancy: a callback may dispose itself or any other subscription (a disposed one is
//   not called again, even later in the same round), subscribe new callbacks (they get the
//   current value at once and are not called for the round in flight) and set the value
//   again. A nested set notifies every subscriber with the new value; the outer round then
//   stops, because its remaining subscribers have already seen the newer value. Every
//   subscriber therefore ends up having last seen the current value.
// - Destroying the ObservableValue (even from inside one of its callbacks) drops its
//   subscribers; views and subscriptions that outlive it stay safe to use: a view keeps the
//   last value and never notifies again.
// - A callback that throws stops the round; the exception reaches the SetValue caller.
// Main-thread only.
#pragma once

#include "engine/reactive/detail/value_state.h"
#include "engine/reactive/observable.h"
#include "engine/reactive/subscription.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

/// Read-only view of a value: Value() and Subscribe, no setter. Cheap to copy; it shares the
/// state of its source, which it keeps alive. Derived values (Map, And) are views too.
/// A default-constructed view holds T{} and never changes.
template <typename T>
class ReadOnlyObservableValue {
 public:
  using Callback = std::function<void(const T&)>;

  ReadOnlyObservableValue() = default;
  explicit ReadOnlyObservableValue(std::shared_ptr<detail::ValueSource<T>> source)
      : source_(std::move(source)) {}

  /// A view whose Value() returns `get()` and whose Subscribe runs `subscribe(callback)`.
  /// `subscribe` must honour the value contract: current value at once, then changes only.
  template <typename Get, typename Sub>
  [[nodiscard]] static ReadOnlyObservableValue Create(Get get, Sub subscribe) {
    return ReadOnlyObservableValue(
        std::make_shared<detail::FunctionValue<Get, Sub, T>>(std::move(get), std::move(subscribe)));
  }

  [[nodiscard]] T Value() const { return source_ ? source_->Get() : T{}; }

  /// Calls `fn` with the current value at once, then with every change.
  [[nodiscard]] Subscription Subscribe(Callback fn) const {
    if (!source_) {
      if (fn) fn(T{});
      return Subscription();
    }
    auto source = source_;  // the callback may destroy this view
    return source->Subscribe(std::move(fn));
  }

  [[nodiscard]] ReadOnlyObservableValue ReadOnly() const { return *this; }
  /// The same value seen as a stream (it still delivers the current value on subscribe).
  [[nodiscard]] Observable<T> AsObservable() const {
    return source_ ? Observable<T>(source_) : Observable<T>::Create([](Callback fn) {
      if (fn) fn(T{});
      return Subscription();
    });
  }

 private:
  std::shared_ptr<detail::ValueSource<T>> source_;
};

/// A value cell meant to be a member of its owner and exposed through ReadOnly() (or a const
/// reference). Not copyable or movable: views and subscriptions refer to this one cell.
template <typename T>
class ObservableValue {
 public:
  using Callback = std::function<void(const T&)>;

  ObservableValue() : ObservableValue(T{}) {}
  explicit ObservableValue(T initial)
      : state_(std::make_shared<detail::ValueState<T>>(std::move(initial))) {}
  ObservableValue(const ObservableValue&) = delete;
  ObservableValue& operator=(const ObservableValue&) = delete;
  ~ObservableValue() { state_->Close(); }

  [[nodiscard]] const T& Value() const { return state_->Ref(); }

  /// Stores `value`; if it differs from the current one, notifies every subscriber.
  void SetValue(T value) {
    if (!(state_->Ref() != value)) return;  // the common no-change case skips the pin below
    auto pinned = state_;                   // a callback may destroy this ObservableValue
    pinned->Set(std::move(value));
  }
  /// Same as SetValue.
  ObservableValue& operator=(T value) {
    SetValue(std::move(value));
    return *this;
  }

  /// Calls `fn` with the current value at once, then with every change.
  [[nodiscard]] Subscription Subscribe(Callback fn) const {
    return state_->Subscribe(std::move(fn));
  }

  [[nodiscard]] ReadOnlyObservableValue<T> ReadOnly() const {
    return ReadOnlyObservableValue<T>(state_);
  }
  [[nodiscard]] Observable<T> AsObservable() const { return Observable<T>(state_); }
  [[nodiscard]] std::size_t SubscriberCount() const { return state_->Count(); }

 private:
  std::shared_ptr<detail::ValueState<T>> state_;
};

}  // namespace engine
