#include "game/characters/cat_animation_controller.h"

#include "engine/core/engine.h"
#include "engine/ui/pointer_router.h"

#include "game/characters/character_random.h"
#include "game/constants/drag_animal_part_game_constants.h"

#include <cmath>
#include <numbers>

namespace game {

using C = DragAnimalPartGameConstants;

void CatAnimationController::Configure(Def def) {
  _guideSkeletonView = def.guideSkeletonView;
  _idleAnimation = std::move(def.idleAnimation);
  _talkAnimation = std::move(def.talkAnimation);
  _correctAnimations = std::move(def.correctAnimations);
  _startAnchor = def.startAnchor;
  _enterAnchor = def.enterAnchor;
  _audioSource = def.audioSource;
  _startSounds = std::move(def.startSounds);
  _randomSounds = std::move(def.randomSounds);
}

void CatAnimationController::PlayIdle() {
  EnableView();
  if (_guideSkeletonView && !_idleAnimation.Empty())
    _guideSkeletonView->PlayAnimation(0, _idleAnimation, true);
  PlayRandomSound();
}

void CatAnimationController::PlayRandomSound() {
  const float now = static_cast<float>(GetEngine().GetTime().TimeInScene());
  // 0 doubles as "not recorded yet", so a first call at exactly 0 records again next time.
  if (_lastPlayRandomSoundTime == 0.f) {
    _lastPlayRandomSoundTime = now;
    return;
  }
  if (now - _lastPlayRandomSoundTime > kRandomSoundInterval) {
    _lastPlayRandomSoundTime = now;
    PlayOnTop(_randomSounds);
  }
}

void CatAnimationController::PlayAppearOnStart() {
  PlayIdle();
  PlayOnTop(_startSounds);
  KillSequence();
  PlaceAt(_enterAnchor);
  _tweenSequence = engine::Sequence::Create();
  hasSequence_ = true;
  if (engine::Tween move = MoveTo(_startAnchor, C::CatAppearTime)) _tweenSequence.Then(move);
}

void CatAnimationController::SetStartPosition() {
  KillSequence();
  PlaceAt(_startAnchor);
}

void CatAnimationController::OnCreated() {
  KeepIn(engine::PointerRouter::Ensure(GetEngine())
             .FingerDown()
             .Subscribe([this](const engine::Vec2&) { SkipTalk(); }),
         *this);
}

void CatAnimationController::PlayTalk() {
  if (!talking_) {
    restScale_ = GetTransform().LocalScale().x;
    talkStartTime_ = static_cast<float>(GetEngine().GetTime().TimeInScene());
  }
  talking_ = true;
  talkSkipped_ = false;
  EnableView();
  if (_guideSkeletonView && !_talkAnimation.Empty())
    _guideSkeletonView->PlayAnimation(0, _talkAnimation, true);
}

void CatAnimationController::SkipTalk() {
  if (!talking_) return;
  talkSkipped_ = true;
  if (_audioSource) _audioSource->Stop();
}

void CatAnimationController::Update() {
  if (!talking_ || GetEngine().Settings().ReducedMotion()) return;
  const float t = static_cast<float>(GetEngine().GetTime().TimeInScene()) - talkStartTime_;
  // 0 at the start of every beat, so the pulse begins and ends at the rest scale.
  const float beat = 0.5f - 0.5f * std::cos(2.f * std::numbers::pi_v<float> * t / kTalkPulsePeriod);
  GetTransform().SetLocalScale(restScale_ * (1.f + kTalkPulseGrowth * beat));
}

void CatAnimationController::StopPulse() {
  if (talking_) GetTransform().SetLocalScale(restScale_);
}

void CatAnimationController::PlayHideAfterTalk() {
  StopPulse();
  talking_ = false;
  KillSequence();
  PlayIdle();
  PlaceAt(_startAnchor);
  _tweenSequence = engine::Sequence::Create();
  hasSequence_ = true;
  if (engine::Tween move = MoveTo(_enterAnchor, C::CatAppearTime)) _tweenSequence.Then(move);
}

void CatAnimationController::PlayCorrect() {
  EnableView();
  const engine::AnimationRef* cheer = PickRandom(GetEngine(), _correctAnimations);
  if (cheer && _guideSkeletonView) _guideSkeletonView->PlayOnce(2, *cheer);
  KillSequence();
  PlaceAt(_enterAnchor);
  _tweenSequence = engine::Sequence::Create();
  hasSequence_ = true;
  if (engine::Tween in = MoveTo(_startAnchor, C::CatAppearTime)) _tweenSequence.Then(in);
  _tweenSequence.ThenWait(C::CatKeepAppearOnCorrect);
  // Killing the sequence before this point means it never runs; the Ref guards a cat that was
  // destroyed in between.
  engine::Ref<CatAnimationController> self(this);
  _tweenSequence.ThenCall([self] {
    if (self) self->PlayIdle();
  });
  // The hidden position as it is now, not when the callback runs.
  if (engine::Tween out = MoveTo(_enterAnchor, C::CatHideTime)) _tweenSequence.Then(out);
}

void CatAnimationController::PlayAppearOnCorrect() {
  PlayIdle();
  KillSequence();
}

void CatAnimationController::SetHidePosition() {
  KillSequence();
  PlaceAt(_enterAnchor);
}

void CatAnimationController::OnDestroyed() { KillSequence(); }

void CatAnimationController::EnableView() {
  if (_guideSkeletonView) _guideSkeletonView->SetEnabled(true);
}

void CatAnimationController::KillSequence() {
  if (hasSequence_) _tweenSequence.Stop();
  hasSequence_ = false;
}

void CatAnimationController::PlaceAt(const engine::Ref<engine::SceneObject>& anchor) {
  if (anchor) GetTransform().SetPosition(anchor->GetTransform().Position());
}

engine::Tween CatAnimationController::MoveTo(const engine::Ref<engine::SceneObject>& anchor,
                                             float seconds) {
  if (!anchor) return {};
  return engine::Tween::Move(Object(), anchor->GetTransform().Position(), seconds);
}

void CatAnimationController::PlayOnTop(const std::vector<engine::AudioClipPtr>& clips) {
  const engine::AudioClipPtr* clip = PickRandom(GetEngine(), clips);
  if (clip && _audioSource) _audioSource->PlayOnTop(*clip);
}

}  // namespace game
