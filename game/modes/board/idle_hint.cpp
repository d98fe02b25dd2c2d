/*
 * Animates a hand that demonstrates a move by gliding from one point to another. Show starts the
 * endless Glide routine and Hide stops it; Glide builds its steps from Over, which feeds a
 * progress value to a function frame by frame.
 */
#include "game/modes/board/idle_hint.h"

#include "engine/async/awaitables.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/ease.h"

#include <algorithm>

namespace game {

void IdleHint::Show(engine::Vec2 from, engine::Vec2 to) {
  Object().SetActiveFlag(true);
  // Stopping first keeps two glides from moving the same hand.
  StopRoutine("Glide");
  StartRoutine("Glide", Glide(from, to));
}

void IdleHint::Hide() {
  StopRoutine("Glide");
  Object().SetActiveFlag(false);
}

engine::AsyncOp<> IdleHint::Over(float seconds, std::function<void(float)> f) {
  for (float t = 0.f; t < seconds; t += static_cast<float>(GetEngine().GetTime().DeltaTime())) {
    f(t / seconds);
    co_await engine::NextFrame();
  }
  // Frames rarely land on the end: 1 s in steps of 0.3 gives 0, 0.3, 0.6 and 0.9, so the final 1
  // is set here. With zero seconds this is the sole call.
  f(1.f);
}

engine::AsyncOp<> IdleHint::Glide(engine::Vec2 from, engine::Vec2 to) {
  engine::Transform& t = GetTransform();
  for (;;) {
    for (int round = 0; round < kGlides; ++round) {
      // The hand appears on the piece and presses it, glides to the place and lifts there.
      t.SetPosition(from);
      t.SetLocalScale(1.f);
      // Each step is a named local: see the compiler pitfall in engine/async/awaitables.h.
      auto appear = Over(kAppearSeconds, [this, &t](float p) {
        // Starting from alpha 0 hides the jump back to `from`.
        SetHandAlpha(p);
        t.SetLocalScale(1.f + (kPressedScale - 1.f) * p);
      });
      co_await appear;
      auto glide = Over(kGlideSeconds, [&t, from, to](float p) {
        t.SetPosition(engine::Vec2::Lerp(from, to, engine::Evaluate(engine::Ease::InOutSine, p)));
      });
      co_await glide;
      auto lift = Over(kPauseSeconds, [&t](float p) {
        t.SetLocalScale(kPressedScale + (1.f - kPressedScale) * p);
      });
      co_await lift;
    }
    // The hand rests at `to`, still visible.
    co_await engine::Delay(restSeconds_);
  }
}

void IdleHint::SetHandAlpha(float a) {
  if (!hand_) return;
  engine::Color c = hand_->GetColor();
  c.a = std::clamp(a, 0.f, 1.f);
  hand_->SetColor(c);
}

}  // namespace game
