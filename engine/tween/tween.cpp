/*
 * Advances tweens and sequences frame by frame and applies their eased values. The factories build
 * a shared TweenState and register it with the engine's TweenRunner, whose frame hook moves the
 * playhead through SeekTo and calls Finish at the end. A sequence is a TweenState too: it takes
 * its children over from the runner and seeks them on its own clock. Handles share the state, so a
 * stop made through one reaches the runner as a cleared active flag.
 */
#include "engine/tween/tween.h"

#include "engine/async/awaitables.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <algorithm>

namespace engine {
namespace detail {

// Frame times add up with rounding errors (sixty steps of 1/60 s need not make one second): a
// tween this close to its end has reached it.
constexpr double kEndSlack = 1e-6;

struct TweenState {
  struct Step {
    double at = 0.0;  // start time within the sequence
    std::shared_ptr<TweenState> tween;
    std::function<void()> callback;
    bool fired = false;
  };

  std::shared_ptr<LifeBlock> target;  // null: no target to outlive
  std::function<void()> begin;
  std::function<void(float)> apply;
  float duration = 0.f;
  float delay = 0.f;
  double elapsed = 0.0;  // including the delay
  Ease ease = kDefaultEase;
  bool unscaled = false;
  bool begun = false;
  bool active = true;
  bool complete = false;
  bool owned = false;  // stepped by a sequence
  std::function<void()> onComplete;

  bool isSequence = false;
  std::vector<Step> steps;
  // Where the next Then step starts; AlongWith can push it later.
  double sequenceEnd = 0.0;
  // Where AlongWith starts its tween: the start of the latest Then or ThenWait.
  double lastStart = 0.0;

  bool TargetAlive() const { return !target || target->alive; }
  double TotalTime() const {
    return static_cast<double>(delay) + (isSequence ? sequenceEnd : duration);
  }
  bool AtEnd() const { return elapsed >= TotalTime(); }

  // Moves the playhead to `time` (seconds since the tween began, delay included). Returns false
  // when the tween was dropped because its target died.
  bool SeekTo(double time) {
    if (!active) return false;
    // Snapping to the exact total is what makes AtEnd true: with a total of 1 s, a time of
    // 0.9999995 becomes 1.
    elapsed = time >= TotalTime() - kEndSlack ? TotalTime() : time;
    if (elapsed < delay) return true;
    const double local = elapsed - delay;
    if (isSequence) {
      // The active test ends the loop when a callback stops this sequence. Children that have
      // started are sought on every pass until they end, so overlapping ones advance together.
      for (std::size_t i = 0; i < steps.size() && active; ++i) {
        Step& s = steps[i];
        if (local < s.at - kEndSlack) continue;
        if (s.tween) {
          if (s.tween->active) {
            s.tween->SeekTo(local - s.at);
            // Tested again because the seek may have dropped the child. Finishing it here runs its
            // completion callback before the sequence's own.
            if (s.tween->active && s.tween->AtEnd()) s.tween->Finish();
          }
        } else if (!s.fired) {
          // Set first, because the callback may itself complete the sequence, which seeks through
          // these steps again.
          s.fired = true;
          if (s.callback) s.callback();
        }
      }
      return active;
    }
    // Must come before begin and apply, whose lambdas may hold a raw pointer to the target.
    if (!TargetAlive()) {
      active = false;
      return false;
    }
    if (!begun) {
      begun = true;
      if (begin) begin();
    }
    // A zero duration goes straight to the end value instead of dividing by zero.
    const float p = duration <= 0.f ? 1.f : static_cast<float>(local / duration);
    // begin may have destroyed the target, so it is tested once more.
    if (apply && TargetAlive()) apply(Evaluate(ease, p));
    return active;
  }

  void Finish() {
    if (!active) return;
    // Cleared before the callback runs, so a Stop from inside it returns at once. Moving the
    // callback out also lets its captures go after the call.
    active = false;
    complete = true;
    if (onComplete) {
      auto cb = std::move(onComplete);
      cb();
    }
  }

  void KillTree() {
    active = false;
    for (auto& s : steps)
      if (s.tween) s.tween->KillTree();
  }
};

}  // namespace detail

using detail::TweenState;

TweenRunner& TweenRunner::Of(Engine& engine) {
  if (auto* r = engine.Service<TweenRunner>()) return *r;
  return engine.Provide(std::make_shared<TweenRunner>(engine));
}

TweenRunner::TweenRunner(Engine& engine) : engine_(engine) {
  hook_ = engine_.AddFrameHook(FramePhase::Late, [this] {
    Step(engine_.GetTime().DeltaTime(), engine_.GetTime().UnscaledDeltaTime());
  });
}

// The hook captures this, so it must not outlive the runner.
TweenRunner::~TweenRunner() { engine_.RemoveFrameHook(hook_); }

void TweenRunner::Add(std::shared_ptr<TweenState> s) { tweens_.push_back(std::move(s)); }

// Works on a swapped-out list, so tweens added by callbacks do not disturb the loop; they get
// their first step on the next call. Inactive and sequence-owned tweens are not put back, which is
// how they leave the runner.
void TweenRunner::Step(double gameDelta, double unscaledDelta) {
  std::vector<std::shared_ptr<TweenState>> current;
  current.swap(tweens_);
  for (auto& s : current) {
    if (!s->active || s->owned) continue;
    s->SeekTo(s->elapsed + (s->unscaled ? unscaledDelta : gameDelta));
    if (s->active && s->AtEnd()) s->Finish();
    if (s->active) tweens_.push_back(std::move(s));
  }
  // Tweens created by callbacks during this step were added to tweens_ already, after the kept
  // ones, so their order stays the order of creation.
}

Tween Tween::Custom(const Lifetime* target, std::function<void()> begin,
                    std::function<void(float)> apply, float seconds) {
  auto s = std::make_shared<TweenState>();
  if (target) s->target = target->LifeBlockPtr();
  s->begin = std::move(begin);
  s->apply = std::move(apply);
  s->duration = seconds;
  TweenRunner::Of(Engine::Current()).Add(s);
  return Tween(s);
}

Tween Tween::Move(SceneObject& object, Vec2 target, float seconds) {
  // Shared by the two lambdas: begin fills it at the first step and apply reads it from then on.
  auto from = std::make_shared<Vec2>();
  SceneObject* o = &object;
  return Custom(
      o, [o, from] { *from = o->GetTransform().Position(); },
      [o, from, target](float t) { o->GetTransform().SetPosition(Vec2::Lerp(*from, target, t)); },
      seconds);
}

Tween Tween::MoveAnchored(SceneObject& object, Vec2 target, float seconds) {
  auto from = std::make_shared<Vec2>();
  SceneObject* o = &object;
  return Custom(
      o, [o, from] { *from = o->GetTransform().AnchoredPosition(); },
      [o, from, target](float t) {
        o->GetTransform().SetAnchoredPosition(Vec2::Lerp(*from, target, t));
      },
      seconds);
}

Tween Tween::Scale(SceneObject& object, Vec2 target, float seconds) {
  auto from = std::make_shared<Vec2>();
  SceneObject* o = &object;
  return Custom(
      o, [o, from] { *from = o->GetTransform().LocalScale(); },
      [o, from, target](float t) { o->GetTransform().SetLocalScale(Vec2::Lerp(*from, target, t)); },
      seconds);
}

Tween& Tween::Eased(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}

Tween& Tween::StartAfter(float seconds) {
  if (state_) state_->delay = std::max(0.f, seconds);
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (state_) state_->unscaled = unscaled;
  return *this;
}

Tween& Tween::OnFinished(std::function<void()> callback) {
  if (state_) state_->onComplete = std::move(callback);
  return *this;
}

// Completing seeks to the end, so a tween that has not begun still captures its start and applies
// its end value, and a sequence runs its remaining steps. If the target is dead, the seek drops
// the tween and Finish does nothing.
void Tween::Stop(bool complete) {
  if (!state_ || !state_->active) return;
  if (complete) {
    state_->SeekTo(state_->TotalTime());
    state_->Finish();
    return;
  }
  state_->KillTree();
}

bool Tween::IsActive() const { return state_ && state_->active; }
bool Tween::IsComplete() const { return state_ && state_->complete; }

AsyncOp<> Tween::Wait(CancelToken token) const {
  auto s = state_;
  // Named: g++ 12 destroys reference-bound temporaries of a co_await operand twice.
  auto ended = WaitUntil([s] { return !s || !s->active; }, token);
  co_await ended;
}

Sequence Sequence::Create() {
  Sequence seq;
  seq.state_ = std::make_shared<TweenState>();
  seq.state_->isSequence = true;
  TweenRunner::Of(Engine::Current()).Add(seq.state_);
  return seq;
}

// The child's length is read here, so set its delay before appending it. Then(1 s), AlongWith(2
// s), Then(0.5 s) start at 0, 0 and 2, and the sequence ends at 2.5.
Sequence& Sequence::Then(const Tween& tween) {
  if (!tween.state_) return *this;
  tween.state_->owned = true;
  state_->lastStart = state_->sequenceEnd;
  state_->steps.push_back({state_->sequenceEnd, tween.state_, nullptr, false});
  state_->sequenceEnd += tween.state_->TotalTime();
  return *this;
}

Sequence& Sequence::AlongWith(const Tween& tween) {
  if (!tween.state_) return *this;
  tween.state_->owned = true;
  state_->steps.push_back({state_->lastStart, tween.state_, nullptr, false});
  state_->sequenceEnd =
      std::max(state_->sequenceEnd, state_->lastStart + tween.state_->TotalTime());
  return *this;
}

Sequence& Sequence::ThenWait(float seconds) {
  state_->lastStart = state_->sequenceEnd;
  state_->sequenceEnd += std::max(0.f, seconds);
  return *this;
}

// Takes no time of its own: the callback sits at the current end, and a tween appended next starts
// at that same moment.
Sequence& Sequence::ThenCall(std::function<void()> callback) {
  state_->steps.push_back({state_->sequenceEnd, nullptr, std::move(callback), false});
  return *this;
}

Sequence& Sequence::OnFinished(std::function<void()> callback) {
  state_->onComplete = std::move(callback);
  return *this;
}

}  // namespace engine
