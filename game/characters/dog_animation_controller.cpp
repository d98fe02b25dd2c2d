#include "game/characters/dog_animation_controller.h"

#include "engine/async/awaitables.h"
#include "engine/core/engine.h"
#include "engine/tween/ease.h"

#include "game/characters/character_random.h"
#include "game/constants/drag_animal_part_game_constants.h"

namespace game {

void DogAnimationController::Configure(Def def) {
  _playSkeletonView = def.playSkeletonView;
  _startEndSkeletonView = def.startEndSkeletonView;
  _idleAnimations = std::move(def.idleAnimations);
  _correctAnimations = std::move(def.correctAnimations);
  _wrongAnimations = std::move(def.wrongAnimations);
  _openBoardAnimation = std::move(def.openBoardAnimation);
  _waitAnimation = std::move(def.waitAnimation);
  _clapHandAnimation = std::move(def.clapHandAnimation);
  _moveOutAnimation = std::move(def.moveOutAnimation);
  _playAnchor = def.playAnchor;
  _exitAnchor = def.exitAnchor;
  _enterAnchor = def.enterAnchor;
  _audioSource = def.audioSource;
  _correctSounds = std::move(def.correctSounds);
  _wrongSounds = std::move(def.wrongSounds);
  _completeLevelSounds = std::move(def.completeLevelSounds);
  _moveInSounds = std::move(def.moveInSounds);
}

void DogAnimationController::Start() {
  // The current value arrives at once, so the views are set right away.
  engine::KeepIn(animVisibleState_.Subscribe([this](State v) {
    if (_playSkeletonView) _playSkeletonView->Object().SetActiveFlag(v == State::play);
    if (_startEndSkeletonView) _startEndSkeletonView->Object().SetActiveFlag(v == State::startEnd);
  }),
                 *this);
  PlayIdleAnimation();
}

void DogAnimationController::PlayIdleAnimation() {
  animVisibleState_.SetValue(State::play);
  StopRoutine("DoIdleAnimation");
  StartRoutine("DoIdleAnimation", DoIdleAnimation());
}

engine::AsyncOp<> DogAnimationController::DoIdleAnimation() {
  if (_idleAnimations.empty()) co_return;
  for (;;) {
    const engine::AnimationRef* idle = PickRandom(GetEngine(), _idleAnimations);
    engine::PlaybackHandle entry;
    if (_playSkeletonView) entry = _playSkeletonView->PlayAnimation(0, *idle, false);
    // While the start/end view shows, the hidden play view does not advance, so this waits
    // until the dog is back in the play view and the idle has really played out.
    auto played = engine::WaitUntil([entry] { return entry.IsComplete(); });
    co_await played;
    co_await engine::NextFrame();
  }
}

void DogAnimationController::PlayWait() {
  animVisibleState_.SetValue(State::play);
  if (_playSkeletonView && !_waitAnimation.Empty())
    _playSkeletonView->PlayAnimation(1, _waitAnimation, true);
}

void DogAnimationController::StopWait() {
  if (_playSkeletonView) _playSkeletonView->ClearTrack(1);
}

void DogAnimationController::PlayCorrect() {
  animVisibleState_.SetValue(State::play);
  PlayOnceOnPlayView(2, _correctAnimations);
  PlayOnTop(_correctSounds);
}

void DogAnimationController::PlayWrong() {
  animVisibleState_.SetValue(State::play);
  PlayOnceOnPlayView(2, _wrongAnimations);
  PlayOnTop(_wrongSounds);
}

void DogAnimationController::PlayOpenBoard() {
  animVisibleState_.SetValue(State::play);
  if (_playSkeletonView && !_openBoardAnimation.Empty())
    _playSkeletonView->PlayOnce(2, _openBoardAnimation);
}

void DogAnimationController::PlayClapHand() {
  animVisibleState_.SetValue(State::startEnd);
  if (_startEndSkeletonView && !_clapHandAnimation.Empty())
    _startEndSkeletonView->PlayAnimation(0, _clapHandAnimation, true);
  PlayOnTop(_completeLevelSounds);
}

void DogAnimationController::PlayMoveOut() {
  animVisibleState_.SetValue(State::startEnd);
  if (_startEndSkeletonView && !_moveOutAnimation.Empty())
    _startEndSkeletonView->PlayAnimation(0, _moveOutAnimation, true);
  MoveTo(_exitAnchor, DragAnimalPartGameConstants::DogMoveOutTime);
}

void DogAnimationController::PlayMoveIn() {
  animVisibleState_.SetValue(State::startEnd);
  if (_startEndSkeletonView && !_moveOutAnimation.Empty())
    _startEndSkeletonView->PlayAnimation(0, _moveOutAnimation, true);
  MoveTo(_playAnchor, DragAnimalPartGameConstants::DogMoveInTime);
  if (_firstTimeMoveIn && !_moveInSounds.empty()) {
    PlayOnTop(_moveInSounds);
    _firstTimeMoveIn = false;
  }
}

void DogAnimationController::SetEnterPosition() { PlaceAt(_enterAnchor); }

void DogAnimationController::SetPlayPosition() { PlaceAt(_playAnchor); }

void DogAnimationController::PlayOnceOnPlayView(
    int track, const std::vector<engine::AnimationRef>& animations) {
  const engine::AnimationRef* anim = PickRandom(GetEngine(), animations);
  if (anim && _playSkeletonView) _playSkeletonView->PlayOnce(track, *anim);
}

void DogAnimationController::PlayOnTop(const std::vector<engine::AudioClipPtr>& clips) {
  const engine::AudioClipPtr* clip = PickRandom(GetEngine(), clips);
  if (clip && _audioSource) _audioSource->PlayOnTop(*clip);
}

void DogAnimationController::MoveTo(const engine::Ref<engine::SceneObject>& anchor, float seconds) {
  // The old move stops where it is; the new one starts from there.
  if (_moveTweener) _moveTweener.Stop();
  _moveTweener = {};
  if (!anchor) return;
  _moveTweener = engine::Tween::Move(Object(), anchor->GetTransform().Position(), seconds);
  _moveTweener.Eased(engine::Ease::Linear);
}

void DogAnimationController::PlaceAt(const engine::Ref<engine::SceneObject>& anchor) {
  if (_moveTweener) _moveTweener.Stop();
  _moveTweener = {};
  if (anchor) GetTransform().SetPosition(anchor->GetTransform().Position());
}

}  // namespace game
