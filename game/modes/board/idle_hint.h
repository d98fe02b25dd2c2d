// IdleHint: the hand that shows a stuck child the move. It glides from the piece that fits to its
// place, twice and slowly, then rests on the place; after resting an idle period it glides again.
// It only shows the move: it takes no touch, moves no piece and counts no drop. Its object is
// active exactly while the hint shows.
#pragma once

#include "engine/async/async_op.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

#include <functional>

namespace game {

class IdleHint : public engine::Component {
 public:
  /// Seconds of game time: the hand fading in over the piece, one glide to the place, the pause at
  /// the place before the hand goes back for the second glide.
  static constexpr float kAppearSeconds = 0.4f;
  static constexpr float kGlideSeconds = 1.8f;
  static constexpr float kPauseSeconds = 0.5f;
  /// Glides per showing.
  static constexpr int kGlides = 2;
  /// The hand's size while it presses the piece, a factor over its rest size.
  static constexpr float kPressedScale = 0.88f;

  /// Template value: the hand's picture, a child of this object (its pivot at the fingertip).
  void SetHand(engine::Image* hand) { hand_ = hand; }
  /// Template value: seconds of game time the hand rests on the place before gliding again.
  void SetRestSeconds(float seconds) { restSeconds_ = seconds; }

  /// Activates the hint and glides from `from` to `to` (world positions); starts over when shown.
  void Show(engine::Vec2 from, engine::Vec2 to);
  /// Deactivates the hint, wherever the hand is.
  void Hide();
  bool Shown() const { return Object().ActiveFlag(); }

 private:
  engine::AsyncOp<> Glide(engine::Vec2 from, engine::Vec2 to);
  /// Runs `seconds` of game time, calling `f` with the progress in [0, 1] every frame and 1 last.
  /// `f` is held by value: the routine outlives the statement that starts it.
  engine::AsyncOp<> Over(float seconds, std::function<void(float)> f);
  void SetHandAlpha(float a);

  engine::Ref<engine::Image> hand_;
  float restSeconds_ = 10.f;
};

}  // namespace game
