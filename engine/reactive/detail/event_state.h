// Shared state of an Event: a subscriber list that can be viewed as a stream.
#pragma once

#include "engine/reactive/detail/subscriber_list.h"
#include "engine/reactive/observable.h"

#include <memory>
#include <utility>

namespace engine::detail {

template <typename... Args>
class EventState final : public SubscriberList<Args...>, public StreamSource<Args...> {
 public:
  using Callback = typename SubscriberList<Args...>::Callback;

  Subscription Subscribe(Callback fn) override {
    const auto id = this->Add(std::move(fn));
    return id == 0 ? Subscription() : Subscription(this->weak_from_this(), id);
  }

  /// Notifies every current subscriber in order; pins the state so a callback may destroy
  /// the owner.
  static void Publish(const std::shared_ptr<EventState>& state, const Args&... args) {
    // A copy, not a reference: it keeps the state alive if a callback drops the owner's.
    auto pinned = state;  // NOLINT(performance-unnecessary-copy-initialization)
    pinned->Emit([] { return true; }, args...);
  }
};

}  // namespace engine::detail
