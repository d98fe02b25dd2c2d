// Cancellation: a source that cancels, tokens that observe it, and registrations on tokens.
//
// Guarantees:
//  - A default-made CancelToken is never cancelled.
//  - Register() on an already cancelled token runs the callback at once, before returning.
//  - A callback never runs after its CancelRegistration was destroyed or disposed.
//  - A linked source is cancelled when any of its parent tokens is, also when one of them was
//    cancelled before linking. Disposing a linked source detaches it from its parents.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace detail {
struct CancelState;
}

class CancelRegistration;

/// Read-only view of a cancellation source. Cheap to copy.
class CancelToken {
 public:
  CancelToken() = default;

  bool IsCancelled() const;
  /// True when this token can ever be cancelled (it came from a source).
  bool Cancellable() const { return state_ != nullptr; }
  /// Throws OperationCanceled (with `origin` in its text) when cancelled.
  void ThrowIfCancelled(const std::string& origin = {}) const;
  /// Runs `callback` when the token is cancelled (at once if it already is).
  [[nodiscard]] CancelRegistration Register(std::function<void()> callback) const;

  /// The token that is never cancelled.
  static CancelToken None() { return {}; }
  friend bool operator==(const CancelToken& a, const CancelToken& b) {
    return a.state_ == b.state_;
  }

 private:
  friend class CancelSource;
  explicit CancelToken(std::shared_ptr<detail::CancelState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::CancelState> state_;
};

/// RAII handle of a callback registered on a token.
class CancelRegistration {
 public:
  CancelRegistration() = default;
  CancelRegistration(CancelRegistration&& o) noexcept;
  CancelRegistration& operator=(CancelRegistration&& o) noexcept;
  CancelRegistration(const CancelRegistration&) = delete;
  CancelRegistration& operator=(const CancelRegistration&) = delete;
  ~CancelRegistration() { Dispose(); }
  void Dispose();

 private:
  friend class CancelToken;
  CancelRegistration(std::weak_ptr<detail::CancelState> s, long id)
      : state_(std::move(s)), id_(id) {}
  std::weak_ptr<detail::CancelState> state_;
  long id_ = 0;
};

/// Owner side of cancellation. Not copyable; tokens stay valid after the source is gone.
class CancelSource {
 public:
  CancelSource();
  CancelSource(const CancelSource&) = delete;
  CancelSource& operator=(const CancelSource&) = delete;
  CancelSource(CancelSource&&) noexcept = default;
  CancelSource& operator=(CancelSource&&) noexcept = default;
  ~CancelSource();

  CancelToken Token() const { return CancelToken(state_); }
  bool IsCancelled() const;
  /// Cancels the token and runs its callbacks in registration order. Later calls do nothing.
  void Cancel();
  /// Detaches from parent tokens (for linked sources). The token keeps its current state.
  void Dispose();
  bool Disposed() const { return disposed_; }

  /// A source cancelled when any of `parents` is cancelled.
  static CancelSource CreateLinked(const std::vector<CancelToken>& parents);

 private:
  std::shared_ptr<detail::CancelState> state_;
  std::vector<CancelRegistration> parentRegistrations_;
  bool disposed_ = false;
};

}  // namespace engine
