/*
 * Hands jobs from the calling threads to a single thread through a queue guarded by a mutex. The
 * first push creates the thread, which then sleeps until a job arrives or the stop flag is set. In
 * a build without threads the job is dropped before the worker is ever made.
 */
#include "engine/core/background_work.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHaveThreads = false;
#else
constexpr bool kHaveThreads = true;
#endif

class Worker {
 public:
  static Worker& Get() {
    static Worker worker;
    return worker;
  }

  void Push(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      queue_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      queue_.clear();
    }
    wake_.notify_one();
    // A job already running is finished first: the flag is read only between jobs.
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      std::function<void()> job = std::move(queue_.front());
      queue_.pop_front();
      // Released while the job runs, so a push, even from the job itself, need not wait for it.
      lock.unlock();
      job();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::thread thread_;
  bool stop_ = false;
};

}  // namespace

bool BackgroundWorkAvailable() { return kHaveThreads; }

void RunInBackground(std::function<void()> job) {
  if (kHaveThreads) Worker::Get().Push(std::move(job));
}

}  // namespace engine
