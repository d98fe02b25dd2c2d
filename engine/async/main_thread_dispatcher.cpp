/*
 * Moves work from any thread to whichever thread calls Drain. Post appends under the mutex and
 * Drain takes the whole queue in one swap. MainThreadResume builds on this by posting a function
 * that resumes its coroutine through a shared state, which outlives the awaiter if the frame is
 * destroyed first.
 */
#include "engine/async/main_thread_dispatcher.h"

#include "engine/async/operation_canceled.h"

#include <atomic>
#include <stdexcept>

namespace engine {
namespace {
std::atomic<MainThreadDispatcher*> g_current{nullptr};
}  // namespace

MainThreadDispatcher::~MainThreadDispatcher() {
  MainThreadDispatcher* self = this;
  // Clears the global only if it still points here, so destroying an old dispatcher leaves a newer
  // one installed.
  g_current.compare_exchange_strong(self, nullptr);
}

MainThreadDispatcher* MainThreadDispatcher::Current() { return g_current.load(); }

void MainThreadDispatcher::SetCurrent(MainThreadDispatcher* dispatcher) {
  g_current.store(dispatcher);
}

void MainThreadDispatcher::Post(std::function<void()> fn) {
  if (!fn) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(fn));
}

std::size_t MainThreadDispatcher::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  // The lock is released by now, so a function may call Post without deadlocking.
  for (auto& fn : batch) {
    try {
      fn();
    } catch (...) {
      if (onError_) onError_(std::current_exception());
    }
  }
  return batch.size();
}

std::size_t MainThreadDispatcher::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void MainThreadResume::Suspend(std::coroutine_handle<> h, detail::PromiseBase* promise) {
  if (!dispatcher_) throw std::logic_error("ResumeOnMainThread needs a dispatcher");
  state_ = std::make_shared<detail::MainThreadResume>();
  state_->handle = h;
  state_->promise = promise;
  if (token_.IsCancelled()) state_->canceled = true;
  // Posting comes last: another thread may drain at once, resume the coroutine and destroy this
  // awaiter. The lambda therefore holds the shared state, not this.
  dispatcher_->Post([s = state_] { s->Resume(); });
}

void MainThreadResume::await_resume() {
  // The token is read again to catch a cancellation between posting and resuming.
  if ((state_ && state_->canceled) || token_.IsCancelled())
    throw OperationCanceled("ResumeOnMainThread");
}

}  // namespace engine
