// MainThreadDispatcher: how other threads hand work back to the main thread.
//
// Any thread may Post() a function; the main loop calls Drain() once per frame, at the start of
// the frame, and runs everything posted so far there, in posting order. ResumeOnMainThread()
// is the awaitable form: the awaiting coroutine resumes inside the next Drain().
#pragma once

#include "engine/async/cancel.h"
#include "engine/async/detail/promise_base.h"

#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadDispatcher {
 public:
  MainThreadDispatcher() = default;
  ~MainThreadDispatcher();
  MainThreadDispatcher(const MainThreadDispatcher&) = delete;
  MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

  /// The dispatcher the main loop drains, or null. Set by whoever installs it on the loop.
  static MainThreadDispatcher* Current();
  static void SetCurrent(MainThreadDispatcher* dispatcher);

  /// Any thread: queues `fn` to run on the main thread at the next Drain().
  void Post(std::function<void()> fn);
  /// Main thread: runs what was posted before this call (work posted meanwhile waits for the
  /// next drain, so a function that posts again cannot stall the frame). Returns how many ran.
  std::size_t Drain();
  /// Functions waiting for the next drain.
  std::size_t Pending() const;

  /// Receives what a posted function throws; without a handler the error is dropped.
  void SetErrorHandler(std::function<void(std::exception_ptr)> handler) {
    onError_ = std::move(handler);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::function<void(std::exception_ptr)> onError_;
};

namespace detail {
// One suspended coroutine waiting to be resumed on the main thread. Main-thread fields only.
struct MainThreadResume {
  std::coroutine_handle<> handle;
  PromiseBase* promise = nullptr;
  bool alive = true;  // false once the awaiting frame is gone
  bool resumed = false;
  bool canceled = false;

  /// Resumes the frame unless it is gone, stopped or already resumed.
  void Resume() {
    if (!alive || resumed || (promise && promise->ChainKilled())) return;
    resumed = true;
    handle.resume();
  }
};
}  // namespace detail

/// Awaitable that continues the coroutine on the main thread at the next drain of `dispatcher`.
/// With a cancelled token it fails with OperationCanceled instead.
class MainThreadResume {
 public:
  MainThreadResume(std::shared_ptr<MainThreadDispatcher> dispatcher, CancelToken token)
      : dispatcher_(std::move(dispatcher)), token_(std::move(token)) {}
  MainThreadResume(MainThreadResume&&) = default;
  ~MainThreadResume() {
    if (state_) state_->alive = false;
  }

  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    Suspend(h, &h.promise());
  }
  void await_resume();

 private:
  void Suspend(std::coroutine_handle<> h, detail::PromiseBase* promise);
  std::shared_ptr<MainThreadDispatcher> dispatcher_;
  CancelToken token_;
  std::shared_ptr<detail::MainThreadResume> state_;
};

/// `co_await ResumeOnMainThread(dispatcher)`: resume on the main thread at its next drain.
inline MainThreadResume ResumeOnMainThread(std::shared_ptr<MainThreadDispatcher> dispatcher,
                                           CancelToken token = {}) {
  return MainThreadResume(std::move(dispatcher), std::move(token));
}

}  // namespace engine
