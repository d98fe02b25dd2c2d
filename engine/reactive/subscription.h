// Subscription: the RAII handle returned by every Subscribe call in the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

namespace detail {
class SubscriptionSource;
}

class SubscriptionBag;

/// Move-only handle of one subscription. Destroying or disposing it unsubscribes. It holds its
/// source weakly, so it may outlive the event or value it came from: disposing it
/// afterwards does nothing. Default-constructed handles are empty. Main-thread only.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  /// Handle of subscriber `id` of `source`; made by the sources themselves.
  Subscription(std::weak_ptr<detail::SubscriptionSource> source, std::uint64_t id) noexcept;
  /// Handle that calls `unsubscribe` once on Dispose; for adapters over other callback APIs.
  /// An empty function gives an empty handle.
  [[nodiscard]] static Subscription FromFunction(std::function<void()> unsubscribe);

  Subscription(Subscription&& other) noexcept;
  /// Disposes the subscription held so far, then takes over `other`'s.
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription();

  /// Unsubscribes; idempotent, and safe after the source is gone or from inside a callback
  /// (the callback being run finishes, and is not called again).
  void Dispose();
  /// True while the callback can still be called: not disposed and the source still alive.
  /// A FromFunction handle is active until disposed.
  [[nodiscard]] bool Active() const;
  /// Hands the subscription to `bag`, which disposes it with the others.
  void KeepIn(SubscriptionBag& bag) &&;

 private:
  std::weak_ptr<detail::SubscriptionSource> source_;
  std::uint64_t id_ = 0;
  std::function<void()> unsubscribe_;
};

}  // namespace engine
