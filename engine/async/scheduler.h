// The scheduler resumes waiting operations once per frame, in the main update phase.
#pragma once

#include "engine/async/cancel.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace detail {
struct PromiseBase;
}

/// One pending wait. Owned jointly by the scheduler and the awaiter in the waiting frame.
struct PendingWait {
  enum class Kind { Delay, Until, NextFrame };
  Kind kind = Kind::NextFrame;
  std::coroutine_handle<> handle;
  detail::PromiseBase* promise = nullptr;
  double remaining = 0.0;  ///< seconds left (Delay)
  bool unscaled = false;   ///< Delay counts unscaled time
  std::function<bool()> predicate;
  CancelToken token;
  long registeredFrame = 0;
  bool alive = true;  ///< false once the waiting frame is gone
  bool canceled = false;
  std::exception_ptr error;
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// The scheduler that waits register with (the engine's). Null when none exists.
  static Scheduler* Current();

  /// Starts a new frame: waits registered from now on are first tested next frame.
  void BeginFrame(long frame) { frame_ = frame; }
  long Frame() const { return frame_; }

  /// Resumes every wait that is due: elapsed delays, true predicates, next-frame waits and
  /// waits whose token was cancelled (they resume with OperationCanceled).
  void Tick(double gameDelta, double unscaledDelta);

  /// Destroys frames stopped by their owners. Called at the end of every frame.
  void DestroyStopped();
  /// Destroys every frame still alive (detached ones included), at shutdown.
  void DestroyAll();

  std::shared_ptr<PendingWait> Add(PendingWait wait);
  std::size_t PendingCount() const { return waits_.size(); }

  /// Called with every unhandled error of a forgotten operation or routine.
  void SetUnhandledErrorHandler(std::function<void(std::exception_ptr)> handler) {
    unhandled_ = std::move(handler);
  }

  // Internal, used by AsyncOp.
  void DeferDestroy(std::coroutine_handle<> h) { stopped_.push_back(h); }
  void AddDetached(detail::PromiseBase* p) { detached_.push_back(p); }
  void RemoveDetached(detail::PromiseBase* p);
  void Report(std::exception_ptr e);

 private:
  long frame_ = 0;
  std::vector<std::shared_ptr<PendingWait>> waits_;
  std::vector<std::coroutine_handle<>> stopped_;
  std::vector<detail::PromiseBase*> detached_;
  std::function<void(std::exception_ptr)> unhandled_;
  Scheduler* previous_ = nullptr;
};

}  // namespace engine
