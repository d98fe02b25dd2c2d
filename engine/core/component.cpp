/*
 * Forwards enabled-state changes to the engine and owns the routines a component runs.
 * Engine::Deactivate clears running_ before it calls StopAllRoutines, so a routine started while
 * others are being torn down is refused by StartRoutine instead of outliving the stop.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <algorithm>

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return object_->GetTransform(); }

Engine& Component::GetEngine() const { return Engine::Current(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  // Under an inactive object only the flag changes; Engine::Activate checks it once the object
  // becomes active.
  if (!object_ || !object_->ActiveInTree()) return;
  if (enabled) {
    GetEngine().Activate(*this);
  } else {
    GetEngine().Deactivate(*this);
  }
}

void Component::StartRoutine(const std::string& name, AsyncOp<> op) {
  std::erase_if(routines_, [](const Routine& r) { return !r.op.Valid() || r.op.IsDone(); });
  if (!op.Valid() || op.IsDone()) {
    op.ReportErrors();
    return;
  }
  op.ReportErrors();
  // This also holds inside OnCreated, because Engine::Activate sets running_ only after that hook
  // returns.
  if (!running_) {
    op.Stop();  // a disabled component runs no routines
    return;
  }
  routines_.push_back({name, std::move(op)});
}

void Component::StopRoutine(const std::string& name) {
  // Move out first: stopping can run code that starts routines again.
  std::vector<Routine> stopped;
  for (auto it = routines_.begin(); it != routines_.end();) {
    if (it->name == name) {
      stopped.push_back(std::move(*it));
      it = routines_.erase(it);
    } else {
      ++it;
    }
  }
}

void Component::StopAllRoutines() {
  std::vector<Routine> stopped;
  // The member list is empty before any routine is destroyed, so code run by that destruction
  // can't disturb the vector being cleared.
  stopped.swap(routines_);
}

bool Component::IsRoutineRunning(const std::string& name) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const Routine& r) {
    return r.name == name && r.op.Valid() && !r.op.IsDone();
  });
}

}  // namespace engine
