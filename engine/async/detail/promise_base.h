// Internals of AsyncOp shared with the scheduler. Game code does not include this.
#pragma once

#include <coroutine>
#include <exception>

namespace engine::detail {

struct PromiseBase {
  std::coroutine_handle<> self;          ///< this frame
  std::coroutine_handle<> continuation;  ///< the frame awaiting this one
  PromiseBase* parent = nullptr;         ///< promise of the awaiting frame
  std::exception_ptr exception;
  bool done = false;
  bool detached = false;      ///< Detach() was called; the frame frees itself when it ends
  bool killed = false;        ///< stopped by its owner; never resumed again
  bool reportErrors = false;  ///< report a failure as unhandled although owned

  /// True when this frame or any frame awaiting it was stopped.
  bool ChainKilled() const {
    for (const PromiseBase* p = this; p; p = p->parent)
      if (p->killed) return true;
    return false;
  }
};

/// Decides what runs after `p` finishes: its awaiting frame, or nothing.
std::coroutine_handle<> OnFinalSuspend(PromiseBase& p) noexcept;
/// `awaiting` now waits for `p`.
void Chain(PromiseBase& p, PromiseBase& awaitingPromise, std::coroutine_handle<> awaiting) noexcept;
void Detach(PromiseBase& p);
/// The owning AsyncOp lets go: free a finished frame, stop an unfinished one.
void ReleaseOwned(PromiseBase& p);
void ReportUnhandled(PromiseBase& p);

}  // namespace engine::detail
