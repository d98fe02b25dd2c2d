/*
 * Keeps one unending coroutine on track 0: pick, play to completion, wait a frame, pick again. An
 * empty list ends it at once, so the pick it dereferences is not null.
 */
#include "game/characters/character_random_animation_play.h"

#include "engine/async/awaitables.h"
#include "engine/core/engine.h"

#include "game/characters/character_random.h"

namespace game {

void CharacterRandomAnimationPlay::Start() { StartRoutine("DoIdleAnimation", DoIdleAnimation()); }

engine::AsyncOp<> CharacterRandomAnimationPlay::DoIdleAnimation() {
  if (_animations.empty()) co_return;
  for (;;) {
    const engine::AnimationRef* anim = PickRandom(GetEngine(), _animations);
    engine::PlaybackHandle entry;
    if (_playSkeletonView) entry = _playSkeletonView->PlayAnimation(0, *anim, false);
    auto played = engine::WaitUntil([entry] { return entry.IsComplete(); });
    co_await played;
    // Guarantees a frame per pass, even when the wait ends immediately.
    co_await engine::NextFrame();
  }
}

}  // namespace game
