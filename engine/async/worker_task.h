// WorkerTask: the answer of work done on another thread, awaited on the main thread.
//
// The worker completes a WorkerPromise (from any thread); a coroutine that awaits the matching
// WorkerTask resumes on the main thread, inside the next drain of the dispatcher the task was
// made with, never on the worker. A task that is already complete when awaited does not
// suspend. With a token, cancelling it resumes the waiter at the next drain with
// OperationCanceled, without waiting for the worker. The waiter always resumes in a drain, even
// when the answer was there before it asked, so the main thread sees one order of events
// however fast the worker is.
#pragma once

#include "engine/async/cancel.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/async/operation_canceled.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
template <class T>
struct WorkerTaskState {
  explicit WorkerTaskState(std::shared_ptr<MainThreadDispatcher> d) : dispatcher(std::move(d)) {}
  std::shared_ptr<MainThreadDispatcher> dispatcher;
  std::mutex mutex;
  bool done = false;
  std::optional<T> value;
  std::exception_ptr error;
  std::vector<std::shared_ptr<MainThreadResume>> waiters;

  void Complete(std::optional<T> v, std::exception_ptr e) {
    std::vector<std::shared_ptr<MainThreadResume>> toResume;
    {
      std::lock_guard lock(mutex);
      if (done) return;
      done = true;
      value = std::move(v);
      error = std::move(e);
      toResume.swap(waiters);
    }
    for (auto& w : toResume) dispatcher->Post([w] { w->Resume(); });
  }
};
}  // namespace detail

template <class T>
class WorkerTask {
 public:
  WorkerTask() = default;
  explicit WorkerTask(std::shared_ptr<detail::WorkerTaskState<T>> s) : state_(std::move(s)) {}

  bool Valid() const { return state_ != nullptr; }
  /// True once the worker has answered (any thread).
  bool IsDone() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->done;
  }

  class Awaiter {
   public:
    Awaiter(std::shared_ptr<detail::WorkerTaskState<T>> s, CancelToken token)
        : state_(std::move(s)), token_(std::move(token)) {}
    Awaiter(Awaiter&&) = default;
    ~Awaiter() {
      if (resume_) resume_->alive = false;
    }

    bool await_ready() {
      if (!state_) throw std::logic_error("awaited an empty WorkerTask");
      return token_.IsCancelled();
    }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      resume_ = std::make_shared<detail::MainThreadResume>();
      resume_->handle = h;
      resume_->promise = &h.promise();
      bool done = false;
      {
        std::lock_guard lock(state_->mutex);
        done = state_->done;
        if (!done) state_->waiters.push_back(resume_);
      }
      if (done) state_->dispatcher->Post([r = resume_] { r->Resume(); });
      if (token_.Cancellable()) {
        // Cancellation runs on the main thread; the waiter resumes at the next drain.
        registration_ = token_.Register([r = resume_, d = state_->dispatcher] {
          r->canceled = true;
          d->Post([r] { r->Resume(); });
        });
      }
    }
    T await_resume() {
      if ((resume_ && resume_->canceled) || token_.IsCancelled())
        throw OperationCanceled("WorkerTask");
      std::lock_guard lock(state_->mutex);
      if (state_->error) std::rethrow_exception(state_->error);
      return *state_->value;
    }

   private:
    std::shared_ptr<detail::WorkerTaskState<T>> state_;
    CancelToken token_;
    std::shared_ptr<detail::MainThreadResume> resume_;
    CancelRegistration registration_;
  };

  /// Awaits the answer; fails with OperationCanceled once `token` is cancelled.
  Awaiter CancelOn(CancelToken token) const { return Awaiter(state_, std::move(token)); }
  Awaiter operator co_await() const { return Awaiter(state_, {}); }

 private:
  std::shared_ptr<detail::WorkerTaskState<T>> state_;
};

/// The worker's side: complete it once with a value or an error, from any thread.
template <class T>
class WorkerPromise {
 public:
  explicit WorkerPromise(std::shared_ptr<MainThreadDispatcher> dispatcher)
      : state_(std::make_shared<detail::WorkerTaskState<T>>(std::move(dispatcher))) {}

  WorkerTask<T> Task() const { return WorkerTask<T>(state_); }
  void SetValue(T value) { state_->Complete(std::move(value), nullptr); }
  void SetError(std::exception_ptr error) { state_->Complete(std::nullopt, error); }

 private:
  std::shared_ptr<detail::WorkerTaskState<T>> state_;
};

}  // namespace engine
