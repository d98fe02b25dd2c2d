// DragDropItemMatch: watches the piece's drags and reports a drop on its match or elsewhere.
// The match test itself is MatchingCondition(), given by a subclass.
#pragma once

#include "engine/async/async_op.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/reactive/event.h"
#include "engine/reactive/subscription.h"

#include <optional>

namespace engine {
class DragHandle;
}

namespace game {

class DragDropItemMatch : public engine::Component {
 public:
  /// Raised on every frame of a drag on which the piece is over a match.
  const engine::Event<>& onDragMatch() const { return onDragMatch_; }
  /// Raised when a drag ends over a match.
  const engine::Event<>& onDropMatch() const { return onDropMatch_; }
  /// Raised when a drag ends anywhere else. Exactly one of the two drop events per drag end.
  const engine::Event<>& onDropNotMatch() const { return onDropNotMatch_; }

  /// A drag is in progress and the piece is over a match right now.
  bool IsCheckingMatch() const { return _checking && _matching; }

  /// The match test; may be called at any time.
  virtual bool MatchingCondition() = 0;
  virtual void HandleDragMatch() { onDragMatch_.Emit(); }
  virtual void HandleDropMatch() { onDropMatch_.Emit(); }
  virtual void HandleDropNotMatch() { onDropNotMatch_.Emit(); }

 protected:
  void Start() override;
  void OnDestroyed() override;

  /// Screen position of the finger (or mouse) that drags the piece, while a drag is watched and
  /// judged; empty otherwise. A matcher may count the finger as well as the piece itself.
  const std::optional<engine::Vec2>& Finger() const { return finger_; }

 private:
  void TakeFinger();

  void OnDragStart();
  void OnDragFinish();
  engine::AsyncOp<> DoChecking();

  engine::Ref<engine::DragHandle> _dragHandle;
  engine::Subscription beginDragListener_;
  engine::Subscription endDragListener_;
  engine::Event<> onDragMatch_;
  engine::Event<> onDropMatch_;
  engine::Event<> onDropNotMatch_;
  bool _checking = false;
  bool _matching = false;
  std::optional<engine::Vec2> finger_;
};

}  // namespace game
