/*
 * Starts one random pick on track 0 without looping; an empty list or an absent view leaves the
 * track untouched.
 */
#include "game/characters/skeleton_view_play_anim_on_enable.h"

#include "engine/core/engine.h"

#include "game/characters/character_random.h"

namespace game {

void SkeletonViewPlayAnimOnEnable::PlayAnim() {
  const engine::AnimationRef* anim = PickRandom(GetEngine(), _animations);
  if (anim && _playSkeletonView) _playSkeletonView->PlayAnimation(0, *anim, false);
}

}  // namespace game
