// DragDropItemScale: shows the piece large while dragged and shrinks it back to its drop scale
// in 0.5 s after every drag end. The piece cannot be picked up while it shrinks back.
#pragma once

#include "engine/async/async_op.h"
#include "engine/async/cancel.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/observable_value.h"
#include "engine/reactive/subscription.h"
#include "engine/ui/pointer_handlers.h"

#include "game/dragdrop/interactable_control.h"

namespace engine {
class DragHandle;
}

namespace game {

class DragDropItem;

class DragDropItemScale : public InteractableControl,
                          public engine::PressReceiver,
                          public engine::ReleaseReceiver {
 public:
  /// Seconds of game time of the shrink back.
  static constexpr float kScaleBackSeconds = 0.5f;

  /// True while the piece shrinks back.
  engine::ObservableValue<bool> ScalingBack{false};

  /// A new view that is true while the piece is not shrinking back.
  engine::ReadOnlyObservableValue<bool> Interactable() override;

  /// Stores both factors and sets the target's scale to `dragScale` at once.
  void SetupScale(float dragScale, float dropScale = 1.f);
  /// Sets the target's scale to the drop scale at once (a piece shown on the board right away).
  void ShowDropScale() { SetTargetScale(_dropScale); }
  /// Starts ScaleBack with this component's lifetime token, without waiting for it.
  void ForceScalingBack();
  /// Shrinks the target to the drop scale in 0.5 s; does nothing while a shrink is running.
  engine::AsyncOp<> ScaleBack(engine::CancelToken token);

  /// The element whose local scale changes (set in the piece template).
  void SetTargetRectTransform(engine::SceneObject* target) { _targetRectTransform = target; }
  /// Extra factor on top of the drag scale while dragged (template value, default 1).
  void SetMultipleDragScale(float factor) { _multipleDragScale = factor; }
  float DragScale() const { return _dragScale; }
  float DropScale() const { return _dropScale; }

  // Taken so that presses land on the piece; nothing is done with them.
  void OnPress(const engine::PointerInfo&) override {}
  void OnRelease(const engine::PointerInfo&) override {}

 protected:
  void OnCreated() override;
  void Start() override;
  void OnDestroyed() override;

 private:
  void OnDragStart();
  void OnDragFinish();
  void SetTargetScale(float factor);

  engine::Ref<engine::DragHandle> _dragHandle;
  engine::Ref<DragDropItem> _dragDropItem;
  engine::Ref<engine::SceneObject> _targetRectTransform;
  float _multipleDragScale = 1.f;
  float _dragScale = 1.f;
  float _dropScale = 1.f;
  bool _inited = false;
  engine::Subscription onBoardSubscription_;
  engine::Subscription beginDragListener_;
  engine::Subscription endDragListener_;
};

}  // namespace game
