#include "engine/reactive/subscription_bag.h"

#include <utility>

namespace engine {

SubscriptionBag& SubscriptionBag::operator=(SubscriptionBag&& other) noexcept {
  if (this != &other) {
    Dispose();
    subscriptions_ = std::move(other.subscriptions_);
    other.subscriptions_.clear();
  }
  return *this;
}

SubscriptionBag::~SubscriptionBag() { Dispose(); }

void SubscriptionBag::Add(Subscription subscription) {
  if (subscription.Active()) subscriptions_.push_back(std::move(subscription));
}

void SubscriptionBag::Dispose() {
  // Take the list first: a disposal may run code that adds to or disposes this bag again.
  std::vector<Subscription> held = std::exchange(subscriptions_, {});
  for (auto it = held.rbegin(); it != held.rend(); ++it) it->Dispose();
}

}  // namespace engine
