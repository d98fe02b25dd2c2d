// AsyncOp: the engine's coroutine type for asynchronous game code.
//
//  - Eager: calling a coroutine that returns AsyncOp runs it at once, up to its first real wait,
//    before the call returns.
//  - Owned: the returned AsyncOp owns the running operation. Destroying an unfinished AsyncOp
//    stops it: it never resumes again and its frame (with its locals) is destroyed at the end of
//    the frame. To let it run on without an owner, call Detach().
//  - Errors propagate to whoever awaits the operation. A forgotten operation that fails with
//    anything but OperationCanceled is reported to the scheduler's unhandled-error handler
//    (the engine logs it as an error); a cancellation ends it quietly.
//  - Main thread only. All waits are resumed by the Scheduler once per frame.
#pragma once

#include "engine/async/detail/promise_base.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace engine {

template <class T = void>
class [[nodiscard]] AsyncOp;

namespace detail {

template <class T>
struct Promise;

struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
    return OnFinalSuspend(h.promise());
  }
  void await_resume() const noexcept {}
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  AsyncOp<T> get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
  void unhandled_exception() noexcept { exception = std::current_exception(); }
};

template <>
struct Promise<void> : PromiseBase {
  AsyncOp<void> get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { exception = std::current_exception(); }
};

}  // namespace detail

template <class T>
class [[nodiscard]] AsyncOp {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  AsyncOp() = default;
  AsyncOp(AsyncOp&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  AsyncOp& operator=(AsyncOp&& o) noexcept {
    if (this != &o) {
      Release();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  AsyncOp(const AsyncOp&) = delete;
  AsyncOp& operator=(const AsyncOp&) = delete;
  ~AsyncOp() { Release(); }

  /// True when this holds an operation (finished or not).
  bool Valid() const { return static_cast<bool>(h_); }
  /// True once the operation has finished, successfully or with an error.
  bool IsDone() const { return h_ && h_.promise().done; }
  /// True when the operation finished with an error.
  bool Failed() const { return IsDone() && h_.promise().exception; }
  /// The error it finished with, or null.
  std::exception_ptr Error() const { return h_ ? h_.promise().exception : nullptr; }

  /// Lets the operation run on without an owner (see the file comment for its errors).
  void Detach() {
    if (h_) detail::Detach(h_.promise());
    h_ = {};
  }

  /// Stops the operation now if it is still running (same as destroying this AsyncOp).
  void Stop() { Release(); }

  /// Marks the operation so that a failure is reported as unhandled even though it is owned
  /// (used for routines, whose owner never awaits them).
  void ReportErrors() {
    if (!h_) return;
    h_.promise().reportErrors = true;
    if (h_.promise().done && h_.promise().exception) detail::ReportUnhandled(h_.promise());
  }

  auto operator co_await() & noexcept { return Awaiter{h_}; }
  auto operator co_await() && noexcept { return Awaiter{h_}; }

 private:
  friend struct detail::Promise<T>;
  explicit AsyncOp(Handle h) : h_(h) {}

  struct Awaiter {
    Handle h;
    bool await_ready() const noexcept { return !h || h.promise().done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> awaiting) noexcept {
      detail::Chain(h.promise(), awaiting.promise(), awaiting);
    }
    T await_resume() {
      if (!h) throw std::logic_error("awaited an empty AsyncOp");
      if (h.promise().exception) std::rethrow_exception(h.promise().exception);
      if constexpr (!std::is_void_v<T>) return std::move(*h.promise().value);
    }
  };

  void Release() {
    if (!h_) return;
    detail::ReleaseOwned(h_.promise());
    h_ = {};
  }

  Handle h_;
};

namespace detail {
template <class T>
AsyncOp<T> Promise<T>::get_return_object() {
  self = std::coroutine_handle<Promise<T>>::from_promise(*this);
  return AsyncOp<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline AsyncOp<void> Promise<void>::get_return_object() {
  self = std::coroutine_handle<Promise<void>>::from_promise(*this);
  return AsyncOp<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace detail

/// An operation that is already complete.
inline AsyncOp<> CompletedOp() { co_return; }

}  // namespace engine
