// PointerRouter: turns the engine's pointer records into presses, clicks and drags on UI objects.
//
// One per engine, held as a service (Engine::Service<PointerRouter>()). Once per frame, in the
// input phase, it takes every record from engine.Input(), hit-tests each against the drawables of
// all canvases (topmost hit-test target first), runs StepPointer (pointer_behavior.h) and
// delivers the actions to the receivers of pointer_handlers.h. Every finger has its own press, so
// several pieces can be dragged at once. Receivers that were destroyed or deactivated meanwhile
// are skipped. Before the pointer records it lets the focus navigator turn the frame's keys into
// focus moves and presses of its own.
#pragma once

#include "engine/core/ref.h"
#include "engine/reactive/event.h"
#include "engine/ui/pointer_behavior.h"
#include "engine/ui/ui_tree.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class SceneObject;

class PointerRouter {
 public:
  explicit PointerRouter(Engine& engine);
  ~PointerRouter();
  PointerRouter(const PointerRouter&) = delete;
  PointerRouter& operator=(const PointerRouter&) = delete;

  /// The engine's pointer router, created and provided if it has none yet.
  static PointerRouter& Ensure(Engine& engine);

  /// Drag threshold in reference pixels (scaled by the pressed canvas's factor). Default 10.
  float dragThreshold = 10.f;

  /// Consumes the engine's input queue; the engine calls it in FramePhase::Input.
  void Process();

  /// Presses held now, one per finger (drags included).
  int Presses() const { return static_cast<int>(presses_.size()); }
  /// Fingers down now, whatever lies under them (a press counts only over a receiver).
  int FingersDown() const { return static_cast<int>(fingersDown_.size()); }

  /// Every finger (or mouse button) that goes down, anywhere on the screen and whatever lies
  /// under it, with its position in screen pixels; emitted in the input phase before the press
  /// is delivered. For "any touch" reactions (ending an introduction, stopping a hint).
  const Event<Vec2>& FingerDown() const { return fingerDown_; }

  /// The topmost hit-test target's object under `screenPoint`, or null (lays canvases out).
  SceneObject* ObjectUnder(Vec2 screenPoint);

  /// Every tap, wherever it lands (on a receiver or on nothing at all): a pointer pressed and
  /// released without moving past the drag threshold. Raised after the tap's own deliveries,
  /// with the release's screen position.
  const Event<Vec2>& OnTapAnywhere() const { return onTapAnywhere_; }

 private:
  int TargetId(SceneObject* object);
  /// Follows every pointer from down to up; true when this record ends a tap.
  bool TrackTouch(const PointerSample& s);
  void Deliver(const PointerAction& a);

  Engine& engine_;
  int hook_ = 0;
  PointerPresses presses_;
  std::vector<Ref<SceneObject>> targets_;  // target id -> object, kept while any press lasts
  std::vector<PointerAction> actions_;
  Event<Vec2> fingerDown_;
  std::vector<int> fingersDown_;  // pointer ids between their down and their up or cancel
  struct Touch {
    Vec2 downAt;
    float threshold = 10.f;
    bool moved = false;
  };
  std::map<int, Touch> touches_;  // every pointer that is down, with or without a press
  Event<Vec2> onTapAnywhere_;
};

}  // namespace engine
