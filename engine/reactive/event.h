// Event: a member that its owner emits and others subscribe to, with any number of arguments.
#pragma once

#include "engine/reactive/detail/signal_state.h"
#include "engine/reactive/observable.h"
#include "engine/reactive/subscription.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace engine {

/// The owner calls Emit(args...); others Subscribe. Same delivery rules as Signal (in
/// order, synchronous, re-entrancy safe). Expose it as `const Event&` (Subscribe is const,
/// Emit is not) or as AsObservable(). Destroying it drops all subscribers.
/// Not copyable or movable. Main-thread only.
template <typename... Args>
class Event {
 public:
  using Callback = std::function<void(const Args&...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() { state_->Close(); }

  void Emit(const Args&... args) { detail::SignalState<Args...>::Publish(state_, args...); }
  [[nodiscard]] Subscription Subscribe(Callback fn) const {
    return state_->Subscribe(std::move(fn));
  }
  [[nodiscard]] Observable<Args...> AsObservable() const { return Observable<Args...>(state_); }
  [[nodiscard]] std::size_t SubscriberCount() const { return state_->Count(); }

 private:
  std::shared_ptr<detail::SignalState<Args...>> state_ =
      std::make_shared<detail::SignalState<Args...>>();
};

}  // namespace engine
