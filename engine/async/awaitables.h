// Waits for AsyncOp coroutines.
//
// g++ 12 destroys temporaries that are bound to references inside a co_await operand twice. A
// lambda that captures something with a destructor (a shared_ptr, a Ref) turns into such a
// temporary when it is converted to the predicate, so bind the wait to a named local first:
//   auto done = WaitUntil([ref] { return !ref; }, token);
//   co_await done; Each fails with OperationCanceled when its token is cancelled
// (checked when the wait starts and once per frame); a wait on an already cancelled token fails
// at once without suspending.
#pragma once

#include "engine/async/cancel.h"
#include "engine/async/scheduler.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class WaitAwaiter {
 public:
  explicit WaitAwaiter(PendingWait wait, const char* origin)
      : pending_(std::move(wait)), origin_(origin) {}
  WaitAwaiter(WaitAwaiter&&) = default;
  WaitAwaiter(const WaitAwaiter&) = delete;
  ~WaitAwaiter() {
    if (wait_) wait_->alive = false;
  }

  bool await_ready();
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    Suspend(h, &h.promise());
  }
  void await_resume();

 private:
  void Suspend(std::coroutine_handle<> h, detail::PromiseBase* p);
  PendingWait pending_;
  const char* origin_;
  std::shared_ptr<PendingWait> wait_;
  bool readyCanceled_ = false;
};

/// Waits `seconds` of game time (scaled: stands still while the time scale is 0). A wait of zero
/// or less ends next frame.
WaitAwaiter Delay(double seconds, CancelToken token = {});
/// Waits `seconds` of unscaled time.
WaitAwaiter DelayUnscaled(double seconds, CancelToken token = {});
/// Ends as soon as `predicate` is true: at once if it already is, else tested once per frame.
WaitAwaiter WaitUntil(std::function<bool()> predicate, CancelToken token = {});
/// Ends in the next frame's update phase.
WaitAwaiter NextFrame(CancelToken token = {});

}  // namespace engine
