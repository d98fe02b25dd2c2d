// SubscriptionBag: subscriptions disposed together, e.g. everything a component subscribed to.
#pragma once

#include "engine/reactive/subscription.h"

#include <cstddef>
#include <vector>

namespace engine {

/// Owns subscriptions and disposes them together (in reverse order of adding) on Dispose or
/// destruction. Inactive and empty handles are dropped on Add. Main-thread only.
class SubscriptionBag {
 public:
  SubscriptionBag() = default;
  SubscriptionBag(const SubscriptionBag&) = delete;
  SubscriptionBag& operator=(const SubscriptionBag&) = delete;
  SubscriptionBag(SubscriptionBag&&) noexcept = default;
  /// Disposes this bag's subscriptions, then takes over `other`'s.
  SubscriptionBag& operator=(SubscriptionBag&& other) noexcept;
  ~SubscriptionBag();

  /// Takes ownership of `subscription`.
  void Add(Subscription subscription);
  /// Disposes everything held; the bag stays usable. Subscriptions added by the disposals
  /// themselves stay in the bag.
  void Dispose();
  /// Number of subscriptions held.
  [[nodiscard]] std::size_t size() const { return subscriptions_.size(); }

 private:
  std::vector<Subscription> subscriptions_;
};

}  // namespace engine
