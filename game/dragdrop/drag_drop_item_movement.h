// DragDropItemMovement: remembers where a drag began and flies the piece back there in 0.5 s
// after every drag end. The piece cannot be picked up while it flies back.
#pragma once

#include "engine/async/async_op.h"
#include "engine/async/cancel.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/reactive/observable_value.h"
#include "engine/reactive/subscription.h"

#include "game/dragdrop/interactable_control.h"

namespace engine {
class DragHandle;
class Transform;
}  // namespace engine

namespace game {

class DragDropItem;

class DragDropItemMovement : public InteractableControl {
 public:
  /// Seconds of game time of the flight back.
  static constexpr float kMoveBackSeconds = 0.5f;

  /// True while the piece flies back.
  engine::ObservableValue<bool> MovingBack{false};

  /// A new view that is true while the piece is not flying back.
  engine::ReadOnlyObservableValue<bool> Interactable() override;

  /// Flies the piece back to the anchored position cached at the latest drag begin. Does nothing
  /// when a return is already running. Ends quietly when `token` is cancelled.
  engine::AsyncOp<> MoveBackToCachedPosition(engine::CancelToken token);

 protected:
  void OnCreated() override;
  void Start() override;
  void OnDestroyed() override;

 private:
  void OnDragStart();
  void OnDragFinish();

  engine::Ref<engine::DragHandle> _dragHandle;
  engine::Ref<DragDropItem> _dragDropItem;
  engine::Transform* _rectTransform = nullptr;
  bool _inited = false;
  engine::Vec2 _cacheAnchoredPosition;
  engine::Subscription onBoardSubscription_;
  engine::Subscription beginDragListener_;
  engine::Subscription endDragListener_;
};

}  // namespace game
