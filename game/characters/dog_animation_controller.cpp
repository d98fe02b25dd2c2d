/*
 * Runs a dog drawn by two skeleton views that take turns: one for idles, waiting and short
 * reactions, the other for clapping and moving. Each action sets animVisibleState_ first, and the
 * subscription made in Start turns that value into the active view. On the play view, idles run on
 * track 0, waiting on track 1 and reactions on track 2, so a reaction does not end the idle loop.
 * Moves and placements share one stored tween, and a new one ends the one before.
 */
#include "game/characters/dog_animation_controller.h"

#include "engine/async/awaitables.h"
#include "engine/core/engine.h"
#include "engine/tween/ease.h"

#include "game/characters/character_random.h"
#include "game/constants/drag_animal_part_game_constants.h"

namespace game {

void DogAnimationController::Configure(Def def) { def_ = std::move(def); }

void DogAnimationController::Start() {
  // The current value arrives at once, so the views are set right away.
  engine::KeepIn(animVisibleState_.Subscribe([this](State v) {
    // Both views are set on each change, so a view is active only in its own state.
    if (def_.playSkeletonView) def_.playSkeletonView->Object().SetActiveFlag(v == State::play);
    if (def_.startEndSkeletonView)
      def_.startEndSkeletonView->Object().SetActiveFlag(v == State::startEnd);
  }),
                 *this);
  PlayIdleAnimation();
}

void DogAnimationController::PlayIdleAnimation() {
  animVisibleState_.SetValue(State::play);
  // Two idle loops at once would keep replacing each other's animation on track 0.
  StopRoutine("DoIdleAnimation");
  StartRoutine("DoIdleAnimation", DoIdleAnimation());
}

engine::AsyncOp<> DogAnimationController::DoIdleAnimation() {
  // PickRandom returns null only for an empty list, so this check is what allows idle to be
  // dereferenced below; the list has to stay filled while the loop runs.
  if (def_.idleAnimations.empty()) co_return;
  for (;;) {
    const engine::AnimationRef* idle = PickRandom(GetEngine(), def_.idleAnimations);
    engine::PlaybackHandle entry;
    if (def_.playSkeletonView) entry = def_.playSkeletonView->PlayAnimation(0, *idle, false);
    // While the start/end view shows, the hidden play view does not advance, so this waits
    // until the dog is back in the play view and the idle has really played out.
    auto played = engine::WaitUntil([entry] { return entry.IsComplete(); });
    co_await played;
    // Guarantees that a frame passes in each round, so the loop cannot spin in place even if an
    // idle counts as complete at once.
    co_await engine::NextFrame();
  }
}

// The wait loops over the idles until StopWait clears its track; going back to PlayIdleAnimation
// does not end it.
void DogAnimationController::PlayWait() {
  animVisibleState_.SetValue(State::play);
  if (def_.playSkeletonView && !def_.waitAnimation.Empty())
    def_.playSkeletonView->PlayAnimation(1, def_.waitAnimation, true);
}

void DogAnimationController::StopWait() {
  if (def_.playSkeletonView) def_.playSkeletonView->ClearTrack(1);
}

void DogAnimationController::PlayCorrect() {
  // The view is switched before the reaction is queued, because a hidden play view does not
  // advance and the reaction would stand still.
  animVisibleState_.SetValue(State::play);
  PlayOnceOnPlayView(2, def_.correctAnimations);
  PlayOnTop(def_.correctSounds);
}

void DogAnimationController::PlayWrong() {
  animVisibleState_.SetValue(State::play);
  PlayOnceOnPlayView(2, def_.wrongAnimations);
  PlayOnTop(def_.wrongSounds);
}

void DogAnimationController::PlayOpenBoard() {
  animVisibleState_.SetValue(State::play);
  if (def_.playSkeletonView && !def_.openBoardAnimation.Empty())
    def_.playSkeletonView->PlayOnce(2, def_.openBoardAnimation);
}

// The idle routine stays alive but pauses here, and goes on once another action brings the play
// view back.
void DogAnimationController::PlayClapHand() {
  animVisibleState_.SetValue(State::startEnd);
  if (def_.startEndSkeletonView && !def_.clapHandAnimation.Empty())
    def_.startEndSkeletonView->PlayAnimation(0, def_.clapHandAnimation, true);
  PlayOnTop(def_.completeLevelSounds);
}

void DogAnimationController::PlayMoveOut() {
  animVisibleState_.SetValue(State::startEnd);
  if (def_.startEndSkeletonView && !def_.moveOutAnimation.Empty())
    def_.startEndSkeletonView->PlayAnimation(0, def_.moveOutAnimation, true);
  // Nothing switches the view back on arrival: the looping animation goes on until another action
  // is called.
  MoveTo(def_.exitAnchor, DragAnimalPartGameConstants::DogMoveOutTime);
}

void DogAnimationController::PlayMoveIn() {
  animVisibleState_.SetValue(State::startEnd);
  // Moving in uses the same animation as moving out; only the target and the time differ.
  if (def_.startEndSkeletonView && !def_.moveOutAnimation.Empty())
    def_.startEndSkeletonView->PlayAnimation(0, def_.moveOutAnimation, true);
  MoveTo(def_.playAnchor, DragAnimalPartGameConstants::DogMoveInTime);
  // The flag is spent only when there are sounds to pick from, so an empty list leaves the first
  // time open.
  if (_firstTimeMoveIn && !def_.moveInSounds.empty()) {
    PlayOnTop(def_.moveInSounds);
    _firstTimeMoveIn = false;
  }
}

// PlayMoveIn starts from wherever the dog stands, so an entrance from enterAnchor needs this call
// first.
void DogAnimationController::SetEnterPosition() { PlaceAt(def_.enterAnchor); }

void DogAnimationController::SetPlayPosition() { PlaceAt(def_.playAnchor); }

void DogAnimationController::PlayOnceOnPlayView(
    int track, const std::vector<engine::AnimationRef>& animations) {
  const engine::AnimationRef* anim = PickRandom(GetEngine(), animations);
  if (anim && def_.playSkeletonView) def_.playSkeletonView->PlayOnce(track, *anim);
}

void DogAnimationController::PlayOnTop(const std::vector<engine::AudioClipPtr>& clips) {
  const engine::AudioClipPtr* clip = PickRandom(GetEngine(), clips);
  if (clip && def_.audioSource) def_.audioSource->PlayOnTop(*clip);
}

void DogAnimationController::MoveTo(const engine::Ref<engine::SceneObject>& anchor, float seconds) {
  // The old move stops where it is; the new one starts from there.
  if (_moveTweener) _moveTweener.Stop();
  _moveTweener = {};
  // A missing anchor still ends the old move, and the dog stays where that move left it.
  if (!anchor) return;
  _moveTweener = engine::Tween::Move(Object(), anchor->GetTransform().Position(), seconds);
  _moveTweener.Eased(engine::Ease::Linear);
}

void DogAnimationController::PlaceAt(const engine::Ref<engine::SceneObject>& anchor) {
  // A tween left running would overwrite the new position on its next step.
  if (_moveTweener) _moveTweener.Stop();
  _moveTweener = {};
  if (anchor) GetTransform().SetPosition(anchor->GetTransform().Position());
}

}  // namespace game
