/*
 * Keeps the list of suspended coroutines and resumes those that are due on each tick. Add stamps a
 * wait with the current frame number, Tick tests it from a later frame on, and DestroyStopped
 * frees stopped frames and prunes dead waits. Schedulers nest: the newest is current until its
 * destructor restores the one before.
 */
#include "engine/async/scheduler.h"

#include "engine/async/detail/promise_base.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {
Scheduler* g_current = nullptr;
// Absorbs rounding: 1.0 s less ten steps of 0.1 s leaves about 1.4e-16, which still counts as
// elapsed.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Scheduler::Scheduler() : previous_(g_current) { g_current = this; }

Scheduler::~Scheduler() {
  DestroyAll();
  if (g_current == this) g_current = previous_;
}

Scheduler* Scheduler::Current() { return g_current; }

std::shared_ptr<PendingWait> Scheduler::Add(PendingWait wait) {
  wait.registeredFrame = frame_;
  auto w = std::make_shared<PendingWait>(std::move(wait));
  waits_.push_back(w);
  return w;
}

void Scheduler::Tick(double gameDelta, double unscaledDelta) {
  std::vector<std::shared_ptr<PendingWait>> current;
  // Resumed code may call Add, so the list is moved out first and new waits land in the emptied
  // waits_.
  current.swap(waits_);
  std::vector<std::shared_ptr<PendingWait>> keep;
  keep.reserve(current.size());
  for (auto& w : current) {
    if (!w->alive || w->promise->ChainKilled()) continue;
    if (w->registeredFrame == frame_) {
      keep.push_back(std::move(w));
      continue;
    }
    bool due = false;
    // Tested before the kind, so a cancelled Delay resumes however much time remains.
    if (w->token.IsCancelled()) {
      w->canceled = true;
      due = true;
    } else {
      switch (w->kind) {
        case PendingWait::Kind::Delay:
          w->remaining -= w->unscaled ? unscaledDelta : gameDelta;
          due = w->remaining <= kTimeEpsilon;
          break;
        case PendingWait::Kind::Until:
          try {
            due = w->predicate();
          } catch (...) {
            w->error = std::current_exception();
            due = true;
          }
          break;
        case PendingWait::Kind::NextFrame:
          due = true;
          break;
      }
    }
    if (!due) {
      keep.push_back(std::move(w));
      continue;
    }
    // Cleared before resuming, so this wait is spent even if the coroutine registers another.
    w->alive = false;
    w->handle.resume();
  }
  // Waits added while resuming go after the ones kept, preserving registration order.
  keep.insert(keep.end(), std::make_move_iterator(waits_.begin()),
              std::make_move_iterator(waits_.end()));
  waits_.swap(keep);
}

void Scheduler::DestroyStopped() {
  // Destroying a frame can stop the frames it owns, which land in the same list.
  while (!stopped_.empty()) {
    std::vector<std::coroutine_handle<>> batch;
    batch.swap(stopped_);
    for (auto h : batch) h.destroy();
  }
  std::erase_if(waits_, [](const auto& w) { return !w->alive; });
}

void Scheduler::DestroyAll() {
  DestroyStopped();
  while (!detached_.empty()) {
    detail::PromiseBase* p = detached_.back();
    // Popped before destroy, which may itself change detached_.
    detached_.pop_back();
    p->killed = true;
    p->self.destroy();
    DestroyStopped();
  }
  waits_.clear();
}

void Scheduler::RemoveDetached(detail::PromiseBase* p) { std::erase(detached_, p); }

void Scheduler::Report(std::exception_ptr e) {
  if (unhandled_) unhandled_(std::move(e));
}

}  // namespace engine
