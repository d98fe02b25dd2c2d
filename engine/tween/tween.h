// Tweens: interpolations of a position, scale, colour or any value over seconds of game time,
// stepped once per frame after the scheduler (FramePhase::Late). A tween starts on the frame it
// is made, takes its start value when it first steps, and ends exactly on its end value.
//
// Tween is a handle: copying it refers to the same running tween. A tween whose target is
// destroyed is dropped silently, without touching the target and without its completion.
#pragma once

#include "engine/async/async_op.h"
#include "engine/async/cancel.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class SceneObject;
class Engine;

namespace detail {
struct TweenState;
}

class Tween {
 public:
  Tween() = default;

  /// Moves the world position to `target`.
  static Tween Move(SceneObject& object, Vec2 target, float seconds);
  /// Moves the anchored position to `target`.
  static Tween MoveAnchored(SceneObject& object, Vec2 target, float seconds);
  /// Scales the local scale to `target`.
  static Tween Scale(SceneObject& object, Vec2 target, float seconds);
  static Tween Scale(SceneObject& object, float target, float seconds) {
    return Scale(object, Vec2{target, target}, seconds);
  }
  /// Any value: `apply(eased progress in [0, 1])` each step while `target` lives. `begin` runs
  /// once, when the tween first steps (to capture start values).
  static Tween Custom(const Lifetime* target, std::function<void()> begin,
                      std::function<void(float)> apply, float seconds);
  /// Colour of anything with GetColor() and SetColor(Color), such as an image.
  template <class G>
  static Tween ColorTo(G& target, Color to, float seconds) {
    auto from = std::make_shared<Color>();
    G* g = &target;
    return Custom(
        g, [g, from] { *from = g->GetColor(); },
        [g, from, to](float t) { g->SetColor(Color::Lerp(*from, to, t)); }, seconds);
  }

  /// Sets the ease (default kDefaultEase). Returns this handle for chaining.
  Tween& Eased(Ease ease);
  /// Waits `seconds` of game time before starting; the start value is taken when the wait ends.
  Tween& StartAfter(float seconds);
  /// Runs on unscaled time (keeps moving while the time scale is 0).
  Tween& SetUnscaled(bool unscaled = true);
  /// Called once when the tween reaches its end (not when killed or dropped).
  Tween& OnFinished(std::function<void()> callback);

  /// Stops the tween where it is, without its completion callback. With `complete`, jumps to the
  /// end value and runs the callback first.
  void Stop(bool complete = false);
  /// True until it has completed, been killed or been dropped.
  bool IsActive() const;
  /// True once it reached its end.
  bool IsComplete() const;
  explicit operator bool() const { return static_cast<bool>(state_); }

  /// Waits until the tween is no longer active.
  AsyncOp<> Wait(CancelToken token = {}) const;

 private:
  friend class Sequence;
  friend class TweenRunner;
  explicit Tween(std::shared_ptr<detail::TweenState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::TweenState> state_;
};

/// Chains tweens, pauses and callbacks, one after another. Tweens appended here are stepped by the
/// sequence, not on their own. Killing the sequence kills what it holds.
class Sequence {
 public:
  /// A new, empty, running sequence.
  static Sequence Create();

  Sequence& Then(const Tween& tween);
  /// Runs `tween` alongside the step appended last.
  Sequence& AlongWith(const Tween& tween);
  Sequence& ThenWait(float seconds);
  Sequence& ThenCall(std::function<void()> callback);
  Sequence& OnFinished(std::function<void()> callback);
  void Stop(bool complete = false) { AsTween().Stop(complete); }
  bool IsActive() const { return AsTween().IsActive(); }
  Tween AsTween() const { return Tween(state_); }

 private:
  std::shared_ptr<detail::TweenState> state_;
};

/// Steps every running tween; one per engine, created on first use.
class TweenRunner {
 public:
  static TweenRunner& Of(Engine& engine);
  explicit TweenRunner(Engine& engine);
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  void Add(std::shared_ptr<detail::TweenState> s);
  void Step(double gameDelta, double unscaledDelta);
  std::size_t ActiveCount() const { return tweens_.size(); }

 private:
  Engine& engine_;
  int hook_ = 0;
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace engine
