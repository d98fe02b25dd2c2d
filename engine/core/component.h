// Component: the base of every behaviour attached to a scene object.
//
// Hooks, called by the engine on the main thread:
//   OnCreated     once, when the component exists and its object is first active in the hierarchy
//             (for objects built by a scene or template: after the whole hierarchy exists);
//   OnActivated  each time it becomes enabled and active;
//   Start     once, before its first Update;
//   Update    once per frame while enabled and active;
//   OnDeactivated each time it stops being enabled and active (also before OnDestroyed);
//   OnDestroyed once, when it or its object is destroyed (only if OnCreated ran).
// Destroying a component (or its object) tears it down at once, in this order:
//   1. if it was running: its routines stop (their frames are destroyed without resuming), then
//      OnDeactivated runs;
//   2. OnDestroyed, if OnCreated ran;
//   3. routines started since stop; its Subscriptions() are disposed;
//   4. every Ref to it turns null;
//   5. DestroyToken() is cancelled (waits observing it resume with the cancellation next frame).
// Destroying an object first deactivates its whole subtree (children first), then tears down its
// children, then its own components, in order. The memory is freed at the end of the next frame,
// so code still running meanwhile never touches freed memory. Disabling a component stops its
// routines too.
#pragma once

#include "engine/async/async_op.h"
#include "engine/async/cancel.h"
#include "engine/core/ref.h"
#include "engine/reactive/subscription.h"
#include "engine/reactive/subscription_bag.h"

#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
class Engine;

class Component : public Lifetime {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  /// The engine this component lives in.
  Engine& GetEngine() const;

  /// What the UI tree's walk looks for in a component, told by the UI's base classes when they
  /// are made, so that the walk (every pointer press, every drawn frame) casts no component.
  enum class UiRole : unsigned char { None, Drawable, Mask };
  UiRole GetUiRole() const { return uiRole_; }

  /// The enabled flag of this component alone.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool IsRunning() const { return running_; }

  /// Cancelled when the component is destroyed.
  CancelToken DestroyToken() const { return destroySource_.Token(); }

  /// Starts a routine under `name`: the component owns `op` and stops it when the component is
  /// disabled or destroyed, or on StopRoutine(name). Several routines may share a name.
  /// A routine that fails with an error other than cancellation is logged as an error.
  void StartRoutine(const std::string& name, AsyncOp<> op);
  /// Stops every running routine of that name; their frames are destroyed without resuming.
  void StopRoutine(const std::string& name);
  void StopAllRoutines();
  /// True while a routine of that name has not finished.
  bool IsRoutineRunning(const std::string& name) const;

  /// Subscriptions disposed when the component is destroyed.
  SubscriptionBag& Subscriptions() { return subscriptions_; }

  /// Shortcuts for components on the same object.
  template <class T>
  T* Get() const;

 protected:
  void SetUiRole(UiRole role) { uiRole_ = role; }

  virtual void OnCreated() {}
  virtual void OnActivated() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDeactivated() {}
  virtual void OnDestroyed() {}

 private:
  friend class SceneObject;
  friend class Engine;
  struct Routine {
    std::string name;
    AsyncOp<> op;
  };

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool running_ = false;  // between OnActivated and OnDeactivated
  bool destroyed_ = false;
  UiRole uiRole_ = UiRole::None;
  int updateSlot_ = -1;
  CancelSource destroySource_;
  std::vector<Routine> routines_;
  SubscriptionBag subscriptions_;
};

/// Binds `subscription` to `owner`'s lifetime: it is disposed when the owner is destroyed.
inline void KeepIn(Subscription subscription, Component& owner) {
  std::move(subscription).KeepIn(owner.Subscriptions());
}

}  // namespace engine
