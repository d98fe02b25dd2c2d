/*
 * Ends a subscription at most once, by one of two routes: an id handed to a weakly held source, or
 * a stored function. Id 0 together with an empty function means there is nothing to end. Moving or
 * disposing a handle empties it, which keeps two handles from ending the same subscription.
 */
#include "engine/reactive/subscription.h"

#include "engine/reactive/detail/subscriber_list.h"
#include "engine/reactive/subscription_bag.h"

#include <utility>

namespace engine {

Subscription::Subscription(std::weak_ptr<detail::SubscriptionSource> source,
                           std::uint64_t id) noexcept
    : source_(std::move(source)), id_(id) {}

Subscription Subscription::FromFunction(std::function<void()> unsubscribe) {
  Subscription s;
  s.unsubscribe_ = std::move(unsubscribe);
  return s;
}

// The id and function are reset explicitly, because a moved-from integer keeps its value and a
// moved-from std::function is unspecified.
Subscription::Subscription(Subscription&& other) noexcept
    : source_(std::move(other.source_)),
      id_(std::exchange(other.id_, 0)),
      unsubscribe_(std::exchange(other.unsubscribe_, nullptr)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    Dispose();
    source_ = std::move(other.source_);
    id_ = std::exchange(other.id_, 0);
    unsubscribe_ = std::exchange(other.unsubscribe_, nullptr);
  }
  return *this;
}

Subscription::~Subscription() { Dispose(); }

void Subscription::Dispose() {
  // Clear this handle before calling out, so a re-entrant Dispose finds nothing to do.
  if (unsubscribe_) {
    auto fn = std::exchange(unsubscribe_, nullptr);
    fn();
    return;
  }
  if (id_ == 0) return;
  const std::uint64_t id = std::exchange(id_, 0);
  // The locked pointer keeps the source alive until Unsubscribe returns.
  auto source = std::exchange(source_, {}).lock();
  if (source) source->Unsubscribe(id);
}

bool Subscription::Active() const {
  if (unsubscribe_) return true;
  if (id_ == 0) return false;
  auto source = source_.lock();
  return source && source->IsSubscribed(id_);
}

void Subscription::KeepIn(SubscriptionBag& bag) && { bag.Add(std::move(*this)); }

}  // namespace engine
