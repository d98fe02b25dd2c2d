// Shared state of ObservableValue and the interface behind ReadOnlyObservableValue.
#pragma once

#include "engine/reactive/detail/subscriber_list.h"
#include "engine/reactive/observable.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace engine::detail {

/// A stream that also has a current value, delivered at once to each new subscriber.
template <typename T>
class ValueSource : public StreamSource<T> {
 public:
  [[nodiscard]] virtual T Get() const = 0;
};

template <typename GetFn, typename SubFn, typename T>
class FunctionValue final : public ValueSource<T> {
 public:
  FunctionValue(GetFn get, SubFn subscribe)
      : get_(std::move(get)), subscribe_(std::move(subscribe)) {}
  [[nodiscard]] T Get() const override { return get_(); }
  Subscription Subscribe(typename StreamSource<T>::Callback fn) override {
    return subscribe_(std::move(fn));
  }

 private:
  GetFn get_;
  SubFn subscribe_;
};

template <typename T>
class ValueState final : public SubscriberList<T>, public ValueSource<T> {
 public:
  using Callback = typename SubscriberList<T>::Callback;

  explicit ValueState(T value) : value_(std::move(value)) {}

  [[nodiscard]] T Get() const override { return value_; }
  [[nodiscard]] const T& Ref() const { return value_; }

  Subscription Subscribe(Callback fn) override {
    auto pinned = this->shared_from_this();  // the first callback may destroy the owner
    const T snapshot = value_;
    if (this->Closed()) {
      // The owner is gone: the value is frozen, so deliver it and keep nothing.
      if (fn) fn(snapshot);
      return Subscription();
    }
    const auto id = this->Add(std::move(fn));
    if (id == 0) return Subscription();
    // Create the handle before calling out, so a throwing callback leaves no subscriber.
    Subscription subscription(this->weak_from_this(), id);
    this->EmitToNewest(snapshot);
    return subscription;
  }

  /// Stores `value` and notifies if it differs. Callers pin the state first.
  void Set(T value) {
    if (!(value_ != value)) return;
    value_ = value;
    const std::uint64_t version = ++version_;
    // `value` is this call's own copy, so a nested Set cannot change what these subscribers
    // are given; once a nested Set has delivered a newer value, the rest of this round stops
    // (they have already seen the newer one, and must not be handed the stale one after it).
    this->Emit([this, version] { return version_ == version; }, value);
  }

 private:
  T value_;
  std::uint64_t version_ = 0;
};

}  // namespace engine::detail
