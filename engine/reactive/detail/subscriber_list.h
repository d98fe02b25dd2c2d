// The ordered subscriber list behind every event and observable value. Game code does
// not include this header; it uses event.h and observable_value.h.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::detail {

/// What a Subscription points at: something it can unsubscribe from by id. Id 0 is never used.
class SubscriptionSource : public std::enable_shared_from_this<SubscriptionSource> {
 public:
  virtual ~SubscriptionSource() = default;
  /// Removes the subscriber with this id; unknown or removed ids are ignored.
  virtual void Unsubscribe(std::uint64_t id) = 0;
  /// True while the subscriber with this id would still be called.
  [[nodiscard]] virtual bool IsSubscribed(std::uint64_t id) const = 0;
};

/// Subscribers in subscription order, safe against every change made from inside a callback.
///
/// Re-entrancy rules (each one has a test):
/// - An emission calls only the subscribers present when it started (later ones wait for the
///   next emission) and skips any that were unsubscribed before their turn.
/// - A subscriber removed during an emission is only marked; its callable is destroyed once
///   the outermost emission has ended, so a callback may dispose itself safely.
/// - Nested emissions are allowed; each runs fully on its own.
/// Main-thread only.
template <typename... Args>
class SubscriberList : public SubscriptionSource {
 public:
  using Callback = std::function<void(const Args&...)>;

  ~SubscriberList() override = default;

  /// Appends a subscriber and returns its id, or 0 (nothing stored) once the list is closed.
  std::uint64_t Add(Callback fn) {
    if (closed_ || !fn) return 0;
    slots_.push_back(Slot{++lastId_, std::move(fn), true});
    return lastId_;
  }

  void Unsubscribe(std::uint64_t id) override {
    auto it = Find(id);
    if (it == slots_.end() || !it->alive) return;
    it->alive = false;
    if (depth_ > 0) {
      dirty_ = true;
      return;
    }
    // Keep the callable until the slot is gone: its captures' destructors may re-enter us.
    Callback doomed = std::move(it->fn);
    slots_.erase(it);
  }

  [[nodiscard]] bool IsSubscribed(std::uint64_t id) const override {
    auto it = Find(id);
    return it != slots_.end() && it->alive;
  }

  /// Calls each subscriber present now, in order, while keepGoing() returns true.
  template <typename KeepGoing>
  void Emit(KeepGoing&& keepGoing, const Args&... args) {
    EmitScope scope(*this);
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count && keepGoing(); ++i) {
      // std::deque keeps element addresses across push_back, and nothing is erased while
      // depth_ > 0, so this reference stays valid even if the callback subscribes others.
      Slot& slot = slots_[i];
      if (slot.alive) slot.fn(args...);
    }
  }

  /// Calls only the most recently added subscriber (the initial value of an observable value).
  void EmitToNewest(const Args&... args) {
    EmitScope scope(*this);
    Slot& slot = slots_.back();
    if (slot.alive) slot.fn(args...);
  }

  /// Drops every subscriber and refuses new ones; used when the owner is destroyed.
  void Close() {
    closed_ = true;
    for (Slot& slot : slots_) slot.alive = false;
    if (depth_ > 0) {
      dirty_ = true;
      return;
    }
    Compact();
  }

  [[nodiscard]] bool Closed() const { return closed_; }

  /// Number of subscribers that would be called by an emission starting now.
  [[nodiscard]] std::size_t Count() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.alive; }));
  }

 private:
  struct Slot {
    std::uint64_t id;
    Callback fn;
    bool alive;
  };
  using Slots = std::deque<Slot>;

  // Ids grow with every Add and erasing keeps order, so the slots stay sorted by id.
  typename Slots::iterator Find(std::uint64_t id) {
    auto it = std::lower_bound(slots_.begin(), slots_.end(), id,
                               [](const Slot& s, std::uint64_t key) { return s.id < key; });
    return it != slots_.end() && it->id == id ? it : slots_.end();
  }
  typename Slots::const_iterator Find(std::uint64_t id) const {
    auto it = std::lower_bound(slots_.begin(), slots_.end(), id,
                               [](const Slot& s, std::uint64_t key) { return s.id < key; });
    return it != slots_.end() && it->id == id ? it : slots_.end();
  }

  void Compact() {
    dirty_ = false;
    // Move the dead callables out first and destroy them only when the list is consistent
    // again: their captures may hold subscriptions to this very list.
    std::vector<Callback> doomed;
    for (Slot& slot : slots_) {
      if (!slot.alive) doomed.push_back(std::move(slot.fn));
    }
    std::erase_if(slots_, [](const Slot& s) { return !s.alive; });
  }

  class EmitScope {
   public:
    explicit EmitScope(SubscriberList& list) : list_(list) { ++list_.depth_; }
    ~EmitScope() {
      if (--list_.depth_ == 0 && list_.dirty_) list_.Compact();
    }
    EmitScope(const EmitScope&) = delete;
    EmitScope& operator=(const EmitScope&) = delete;

   private:
    SubscriberList& list_;
  };

  Slots slots_;
  std::uint64_t lastId_ = 0;
  int depth_ = 0;
  bool dirty_ = false;
  bool closed_ = false;
};

}  // namespace engine::detail
