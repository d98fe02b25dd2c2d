/*
 * Moves a cat between a hidden and a shown anchor while its skeleton loops idle or talk and its
 * audio source adds remarks on top. The moves share one sequence, and each method that places or
 * moves the cat kills the old sequence first, so two never pull at the same transform. Talking is
 * a separate state: PlayTalk opens it, Update pulses the scale while it lasts, and
 * PlayHideAfterTalk closes it. A finger going down only silences the words and sets a flag for the
 * caller to read.
 */
#include "game/characters/cat_animation_controller.h"

#include "engine/core/engine.h"
#include "engine/ui/pointer_router.h"

#include "game/characters/character_random.h"
#include "game/constants/drag_animal_part_game_constants.h"

#include <cmath>
#include <numbers>

namespace game {

using C = DragAnimalPartGameConstants;

void CatAnimationController::Configure(Def def) { def_ = std::move(def); }

void CatAnimationController::PlayIdle() {
  EnableView();
  if (def_.guideSkeletonView && !def_.idleAnimation.Empty())
    def_.guideSkeletonView->PlayAnimation(0, def_.idleAnimation, true);
  PlayRandomSound();
}

void CatAnimationController::PlayRandomSound() {
  const float now = static_cast<float>(GetEngine().GetTime().TimeInScene());
  // 0 doubles as "not recorded yet", so a first call at exactly 0 records again next time.
  if (_lastPlayRandomSoundTime == 0.f) {
    _lastPlayRandomSoundTime = now;
    return;
  }
  // With 12 s recorded by the first call, a call at 42 s stays silent, since 30 is not more than
  // 30, and one at 42.5 s plays and records 42.5.
  if (now - _lastPlayRandomSoundTime > kRandomSoundInterval) {
    _lastPlayRandomSoundTime = now;
    PlayOnTop(def_.randomSounds);
  }
}

void CatAnimationController::PlayAppearOnStart() {
  PlayIdle();
  PlayOnTop(def_.startSounds);
  // Killed before the placement, or the old sequence would go on moving the cat away from the
  // hidden anchor.
  KillSequence();
  PlaceAt(def_.enterAnchor);
  _tweenSequence = engine::Sequence::Create();
  hasSequence_ = true;
  if (engine::Tween move = MoveTo(def_.startAnchor, C::CatAppearTime)) _tweenSequence.Then(move);
}

void CatAnimationController::SetStartPosition() {
  KillSequence();
  PlaceAt(def_.startAnchor);
}

void CatAnimationController::OnCreated() {
  KeepIn(engine::PointerRouter::Ensure(GetEngine())
             .FingerDown()
             .Subscribe([this](const engine::Vec2&) { SkipTalk(); }),
         *this);
}

void CatAnimationController::PlayTalk() {
  // Read only when a talk begins. A repeated PlayTalk may come in mid-pulse, and taking that
  // swollen scale as the rest scale would leave the cat larger after each one.
  if (!talking_) {
    restScale_ = GetTransform().LocalScale().x;
    talkStartTime_ = static_cast<float>(GetEngine().GetTime().TimeInScene());
  }
  talking_ = true;
  talkSkipped_ = false;
  EnableView();
  if (def_.guideSkeletonView && !def_.talkAnimation.Empty())
    def_.guideSkeletonView->PlayAnimation(0, def_.talkAnimation, true);
}

void CatAnimationController::SkipTalk() {
  if (!talking_) return;
  // talking_ stays set, so the pulse goes on until PlayHideAfterTalk.
  talkSkipped_ = true;
  if (def_.audioSource) def_.audioSource->Stop();
}

void CatAnimationController::Update() {
  if (!talking_ || GetEngine().Settings().ReducedMotion()) return;
  const float t = static_cast<float>(GetEngine().GetTime().TimeInScene()) - talkStartTime_;
  // 0 at the start of every beat, so the pulse begins and ends at the rest scale.
  const float beat = 0.5f - 0.5f * std::cos(2.f * std::numbers::pi_v<float> * t / kTalkPulsePeriod);
  // With a period of 1.2 s, beat is 0.5 at 0.3 s (scale times 1.025), 1 at 0.6 s (times 1.05) and
  // 0 again at 1.2 s.
  GetTransform().SetLocalScale(restScale_ * (1.f + kTalkPulseGrowth * beat));
}

void CatAnimationController::StopPulse() {
  if (talking_) GetTransform().SetLocalScale(restScale_);
}

void CatAnimationController::PlayHideAfterTalk() {
  // Must come before talking_ is cleared, because StopPulse restores the scale only while that
  // flag is set.
  StopPulse();
  talking_ = false;
  KillSequence();
  PlayIdle();
  PlaceAt(def_.startAnchor);
  _tweenSequence = engine::Sequence::Create();
  hasSequence_ = true;
  if (engine::Tween move = MoveTo(def_.enterAnchor, C::CatAppearTime)) _tweenSequence.Then(move);
}

void CatAnimationController::PlayCorrect() {
  EnableView();
  const engine::AnimationRef* cheer = PickRandom(GetEngine(), def_.correctAnimations);
  // Track 2 leaves the loop on track 0 in place beneath the cheer.
  if (cheer && def_.guideSkeletonView) def_.guideSkeletonView->PlayOnce(2, *cheer);
  KillSequence();
  PlaceAt(def_.enterAnchor);
  _tweenSequence = engine::Sequence::Create();
  hasSequence_ = true;
  if (engine::Tween in = MoveTo(def_.startAnchor, C::CatAppearTime)) _tweenSequence.Then(in);
  // The wait and the idle call are queued even when an anchor is missing; only the moves drop out.
  _tweenSequence.ThenWait(C::CatKeepAppearOnCorrect);
  // Killing the sequence before this point means it never runs; the Ref guards a cat that was
  // destroyed in between.
  engine::Ref<CatAnimationController> self(this);
  _tweenSequence.ThenCall([self] {
    if (self) self->PlayIdle();
  });
  // The hidden position as it is now, not when the callback runs.
  if (engine::Tween out = MoveTo(def_.enterAnchor, C::CatHideTime)) _tweenSequence.Then(out);
}

void CatAnimationController::PlayAppearOnCorrect() {
  // The idle starts without placing the cat, so a cat caught halfway through a move stays there.
  PlayIdle();
  KillSequence();
}

void CatAnimationController::SetHidePosition() {
  KillSequence();
  PlaceAt(def_.enterAnchor);
}

void CatAnimationController::OnDestroyed() { KillSequence(); }

void CatAnimationController::EnableView() {
  if (def_.guideSkeletonView) def_.guideSkeletonView->SetEnabled(true);
}

void CatAnimationController::KillSequence() {
  // The flag keeps Stop away from a sequence that was never created. It stays set after a sequence
  // has run out, until the next kill.
  if (hasSequence_) _tweenSequence.Stop();
  hasSequence_ = false;
}

void CatAnimationController::PlaceAt(const engine::Ref<engine::SceneObject>& anchor) {
  if (anchor) GetTransform().SetPosition(anchor->GetTransform().Position());
}

engine::Tween CatAnimationController::MoveTo(const engine::Ref<engine::SceneObject>& anchor,
                                             float seconds) {
  // An empty tween tests false, which is how the callers know to add no step.
  if (!anchor) return {};
  return engine::Tween::Move(Object(), anchor->GetTransform().Position(), seconds);
}

void CatAnimationController::PlayOnTop(const std::vector<engine::AudioClipPtr>& clips) {
  const engine::AudioClipPtr* clip = PickRandom(GetEngine(), clips);
  if (clip && def_.audioSource) def_.audioSource->PlayOnTop(*clip);
}

}  // namespace game
