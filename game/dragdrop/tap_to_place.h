// TapToPlace: lets a piece be played with taps instead of a drag. A tap on the piece lifts it:
// it grows a little and sways while it waits (it only grows under reduced motion). Where it goes
// is decided by the scene's TapPlacement; a drag of the piece, or of any other, puts a lifted
// piece down first, so taps and drags mix.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reactive/subscription.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {
class DragHandle;
}

namespace game {

class TapToPlace : public engine::Component, public engine::TapReceiver {
 public:
  /// How much bigger a lifted piece is drawn.
  static constexpr float kLiftScale = 1.15f;
  /// The sway of a lifted piece: degrees either way, and seconds of one swing back and forth.
  static constexpr float kSwayDegrees = 5.f;
  static constexpr float kSwaySeconds = 1.2f;

  /// True while the piece could be picked up (its drag handle is interactable).
  bool CanLift() const;
  bool Lifted() const { return lifted_; }
  /// Shows the piece lifted (true) or resting (false).
  void ShowLifted(bool lifted);
  /// The piece's drag handle, which carries it to a place.
  engine::DragHandle* Handle() const { return dragHandle_.Get(); }

  void OnTap(const engine::PointerInfo& e) override;

 protected:
  void OnCreated() override;
  void Start() override;
  void Update() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  engine::Ref<engine::DragHandle> dragHandle_;
  engine::Subscription dragBegin_;
  bool lifted_ = false;
  float swayTime_ = 0.f;
};

}  // namespace game
