/*
 * Implements cancellation around one shared state that holds the flag and the numbered callbacks.
 * Sources and tokens share ownership of it, while registrations refer to it weakly and find their
 * callback by id. Cancel sets the flag before running callbacks, so a Register call made from
 * inside one runs at once instead of joining the list.
 */
#include "engine/async/cancel.h"

#include "engine/async/operation_canceled.h"

#include <utility>

namespace engine {
namespace detail {

struct CancelState {
  struct Entry {
    long id;
    std::function<void()> callback;
  };
  bool cancelled = false;
  long nextId = 1;
  std::vector<Entry> callbacks;
};

}  // namespace detail

OperationCanceled::OperationCanceled(std::string origin, std::string message)
    : message_(std::move(message)), origin_(std::move(origin)) {
  text_ = "OperationCanceled: " + message_;
  if (!origin_.empty()) text_ += " (origin: " + origin_ + ")";
}

bool CancelToken::IsCancelled() const { return state_ && state_->cancelled; }

void CancelToken::ThrowIfCancelled(const std::string& origin) const {
  if (IsCancelled()) throw OperationCanceled(origin);
}

CancelRegistration CancelToken::Register(std::function<void()> callback) const {
  if (!state_) return {};
  if (state_->cancelled) {
    callback();
    return {};
  }
  // Ids grow and entries are appended, so list order is id order, which Cancel relies on.
  const long id = state_->nextId++;
  state_->callbacks.push_back({id, std::move(callback)});
  return CancelRegistration(state_, id);
}

CancelRegistration::CancelRegistration(CancelRegistration&& o) noexcept
    : state_(std::move(o.state_)), id_(std::exchange(o.id_, 0)) {}

CancelRegistration& CancelRegistration::operator=(CancelRegistration&& o) noexcept {
  if (this != &o) {
    Dispose();
    state_ = std::move(o.state_);
    id_ = std::exchange(o.id_, 0);
  }
  return *this;
}

void CancelRegistration::Dispose() {
  // If the state is already gone there is nothing to remove. An empty registration also ends up
  // here harmlessly, since its pointer does not lock.
  if (auto s = state_.lock()) {
    for (auto& e : s->callbacks) {
      if (e.id == id_) e.callback = nullptr;  // erased lazily; Cancel() may be iterating
    }
    std::erase_if(s->callbacks, [](const auto& e) { return !e.callback; });
  }
  state_.reset();
  id_ = 0;
}

CancelSource::CancelSource() : state_(std::make_shared<detail::CancelState>()) {}

CancelSource::~CancelSource() { Dispose(); }

bool CancelSource::IsCancelled() const { return state_ && state_->cancelled; }

void CancelSource::Cancel() {
  if (!state_ || state_->cancelled) return;
  state_->cancelled = true;
  // Hold the state: a callback may destroy this source. Run by id so that a callback that
  // disposes a later registration prevents it from running.
  auto keep = state_;
  long lastId = 0;
  // The scan restarts after each callback because callbacks may erase entries. With ids 1, 2 and
  // 3, if callback 1 disposes 2, the next scan looks above 1 and finds 3.
  while (true) {
    std::function<void()> cb;
    for (auto& e : keep->callbacks) {
      if (e.id > lastId && e.callback) {
        lastId = e.id;
        // Copied, not referenced: the callback may dispose its own registration and so erase the
        // entry while it runs.
        cb = e.callback;
        break;
      }
    }
    if (!cb) break;
    cb();
  }
  keep->callbacks.clear();
}

void CancelSource::Dispose() {
  parentRegistrations_.clear();
  disposed_ = true;
}

CancelSource CancelSource::CreateLinked(const std::vector<CancelToken>& parents) {
  CancelSource linked;
  // A weak pointer keeps a long-lived parent from holding the linked state alive through its
  // callback.
  std::weak_ptr<detail::CancelState> weak = linked.state_;
  for (const CancelToken& p : parents) {
    if (p.IsCancelled()) {
      // No callbacks can be registered on the new source yet, so setting the flag is enough.
      linked.state_->cancelled = true;
      continue;
    }
    linked.parentRegistrations_.push_back(p.Register([weak] {
      if (auto s = weak.lock()) {
        if (s->cancelled) return;
        CancelSource tmp;  // reuse Cancel()'s callback walk on the shared state
        tmp.state_ = s;
        tmp.Cancel();
      }
    }));
  }
  return linked;
}

}  // namespace engine
