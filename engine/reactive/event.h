// Event: a stream of notifications that its owner emits and others subscribe to.
#pragma once

#include "engine/reactive/detail/event_state.h"
#include "engine/reactive/observable.h"
#include "engine/reactive/subscription.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace engine {

/// A stream the owner emits with Emit(args...): one value per notification for Event<T>, any
/// number for Event<A, B>, none for Event<> (it only says that something happened).
/// Subscribers are called synchronously, in subscription order; a new subscriber gets only later
/// notifications. Hand out `const Event&` (Subscribe is const, Emit is not) or AsObservable() as
/// the connect-only view. Destroying the event drops all subscribers (also from inside a
/// callback); views and subscriptions that outlive it are inert.
/// Not copyable or movable: subscriptions and views refer to this one stream. Main-thread only.
template <typename... Args>
class Event {
 public:
  using Callback = std::function<void(const Args&...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() { state_->Close(); }

  /// Delivers `args` to every subscriber present now (see detail/subscriber_list.h for the
  /// rules when callbacks subscribe, dispose or emit again).
  void Emit(const Args&... args) { detail::EventState<Args...>::Publish(state_, args...); }

  [[nodiscard]] Subscription Subscribe(Callback fn) const {
    return state_->Subscribe(std::move(fn));
  }

  [[nodiscard]] Observable<Args...> AsObservable() const { return Observable<Args...>(state_); }
  [[nodiscard]] std::size_t SubscriberCount() const { return state_->Count(); }

 private:
  std::shared_ptr<detail::EventState<Args...>> state_ =
      std::make_shared<detail::EventState<Args...>>();
};

}  // namespace engine
