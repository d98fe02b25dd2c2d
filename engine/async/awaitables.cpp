/*
 * Builds the waits and carries them through co_await. Each factory fills a PendingWait;
 * await_ready may finish it on the spot, otherwise Suspend hands it to the current scheduler, and
 * await_resume turns the outcome into a return or an exception.
 */
#include "engine/async/awaitables.h"

#include "engine/async/detail/promise_base.h"
#include "engine/async/operation_canceled.h"

namespace engine {

bool WaitAwaiter::await_ready() {
  // Tested before the predicate, so a cancelled token wins and the predicate is not called.
  if (pending_.token.IsCancelled()) {
    readyCanceled_ = true;
    return true;
  }
  if (pending_.kind == PendingWait::Kind::Until && pending_.predicate()) return true;
  return false;
}

void WaitAwaiter::Suspend(std::coroutine_handle<> h, detail::PromiseBase* p) {
  Scheduler* s = Scheduler::Current();
  if (!s) throw std::logic_error("a wait needs a running scheduler");
  pending_.handle = h;
  pending_.promise = p;
  // pending_ is moved from here on; the shared wait_ is what await_resume reads and the destructor
  // marks dead.
  wait_ = s->Add(std::move(pending_));
}

void WaitAwaiter::await_resume() {
  // wait_ is null when await_ready returned true. Cancellation takes precedence over a stored
  // error.
  if (readyCanceled_ || (wait_ && wait_->canceled)) throw OperationCanceled(origin_);
  if (wait_ && wait_->error) std::rethrow_exception(wait_->error);
}

WaitAwaiter Delay(double seconds, CancelToken token) {
  PendingWait w;
  w.kind = PendingWait::Kind::Delay;
  w.remaining = seconds;
  w.token = std::move(token);
  return WaitAwaiter(std::move(w), "Delay");
}

WaitAwaiter DelayUnscaled(double seconds, CancelToken token) {
  PendingWait w;
  w.kind = PendingWait::Kind::Delay;
  w.remaining = seconds;
  w.unscaled = true;
  w.token = std::move(token);
  return WaitAwaiter(std::move(w), "DelayUnscaled");
}

WaitAwaiter WaitUntil(std::function<bool()> predicate, CancelToken token) {
  PendingWait w;
  w.kind = PendingWait::Kind::Until;
  w.predicate = std::move(predicate);
  w.token = std::move(token);
  return WaitAwaiter(std::move(w), "WaitUntil");
}

WaitAwaiter NextFrame(CancelToken token) {
  PendingWait w;
  w.kind = PendingWait::Kind::NextFrame;
  w.token = std::move(token);
  return WaitAwaiter(std::move(w), "NextFrame");
}

}  // namespace engine
