// Subject: a stream of values that its owner publishes and others subscribe to.
#pragma once

#include "engine/reactive/detail/subject_state.h"
#include "engine/reactive/observable.h"
#include "engine/reactive/subscription.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

/// The payload of a notification that carries nothing: Subject<Unit> is a plain signal.
struct Unit {
  friend bool operator==(Unit, Unit) { return true; }
};

/// A stream of T published by its owner with OnNext. Subscribers are called synchronously, in
/// subscription order; a new subscriber gets only later values. Hand out `const Subject&` or
/// AsObservable() as the connect-only view. Destroying the subject drops all subscribers (also
/// from inside a callback); views and subscriptions that outlive it are inert.
/// Not copyable or movable: subscriptions and views refer to this one stream. Main-thread only.
template <typename T>
class Subject {
 public:
  using Callback = std::function<void(const T&)>;

  Subject() = default;
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;
  ~Subject() { state_->Close(); }

  /// Delivers `value` to every subscriber present now (see detail/subscriber_list.h for the
  /// rules when callbacks subscribe, dispose or publish again).
  void OnNext(const T& value) { detail::SubjectState<T>::Publish(state_, value); }
  /// The no-payload form: `signal.OnNext()` for a Subject<Unit>.
  void OnNext() requires std::is_same_v<T, Unit> { OnNext(Unit{}); }

  [[nodiscard]] Subscription Subscribe(Callback fn) const {
    return state_->Subscribe(std::move(fn));
  }
  /// For Subject<Unit>: subscribe with a callback taking no argument.
  [[nodiscard]] Subscription Subscribe(
      std::function<void()> fn) const requires std::is_same_v<T, Unit> {
    return Subscribe([fn = std::move(fn)](const Unit&) { fn(); });
  }

  [[nodiscard]] Observable<T> AsObservable() const { return Observable<T>(state_); }
  [[nodiscard]] std::size_t SubscriberCount() const { return state_->Count(); }

 private:
  std::shared_ptr<detail::SubjectState<T>> state_ = std::make_shared<detail::SubjectState<T>>();
};

}  // namespace engine
