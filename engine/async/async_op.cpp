/*
 * Decides what happens to a coroutine frame when it ends or its owner lets go. An awaited frame
 * hands control to its awaiter, a detached one frees itself, and an owned one stays until
 * ReleaseOwned so its result can still be read.
 */
#include "engine/async/async_op.h"

#include "engine/async/operation_canceled.h"
#include "engine/async/scheduler.h"

namespace engine::detail {

std::coroutine_handle<> OnFinalSuspend(PromiseBase& p) noexcept {
  p.done = true;
  if (p.detached) {
    if (p.exception) ReportUnhandled(p);
    if (Scheduler* s = Scheduler::Current()) s->RemoveDetached(&p);
    // p lives inside this frame, so it is taken off the scheduler's list first and not touched
    // afterwards.
    p.self.destroy();  // allowed: the frame is suspended at its final point
    return std::noop_coroutine();
  }
  if (p.exception && p.reportErrors) ReportUnhandled(p);
  if (p.continuation) {
    std::coroutine_handle<> next = std::exchange(p.continuation, {});
    PromiseBase* parent = std::exchange(p.parent, nullptr);
    // If the awaiting frame or one further up was stopped, resuming it would break the promise
    // that it never runs again.
    if (parent && parent->ChainKilled()) return std::noop_coroutine();
    return next;
  }
  return std::noop_coroutine();
}

void Chain(PromiseBase& p, PromiseBase& awaitingPromise,
           std::coroutine_handle<> awaiting) noexcept {
  p.continuation = awaiting;
  p.parent = &awaitingPromise;
}

void Detach(PromiseBase& p) {
  if (p.done) {
    if (p.exception) ReportUnhandled(p);
    p.self.destroy();
    return;
  }
  p.detached = true;
  if (Scheduler* s = Scheduler::Current()) s->AddDetached(&p);
}

void ReleaseOwned(PromiseBase& p) {
  if (p.done) {
    p.self.destroy();
    return;
  }
  p.killed = true;
  if (Scheduler* s = Scheduler::Current()) {
    // An operation may be stopped from within its own body, and destroying a running frame is
    // undefined behaviour, so destruction is put off.
    s->DeferDestroy(p.self);
  } else {
    p.self.destroy();
  }
}

void ReportUnhandled(PromiseBase& p) {
  std::exception_ptr e = p.exception;
  try {
    // Rethrowing reveals the type; callers must make sure p.exception is not null.
    std::rethrow_exception(e);
  } catch (const OperationCanceled&) {
    return;  // fire-and-forget work ends quietly when its token is cancelled
  } catch (...) {
  }
  if (Scheduler* s = Scheduler::Current()) s->Report(e);
}

}  // namespace engine::detail
