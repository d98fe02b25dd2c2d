// CharacterRandomAnimationPlay: a figure that plays random animations of its list one after
// another, with one frame between two plays, from when it first becomes active until it is
// deactivated.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/skeleton/animation_ref.h"
#include "engine/skeleton/skeleton_view.h"

#include <vector>

namespace game {

class CharacterRandomAnimationPlay : public engine::Component {
 public:
  struct Def {
    engine::Ref<engine::SkeletonView> playSkeletonView;
    std::vector<engine::AnimationRef> animations;
  };

  CharacterRandomAnimationPlay() = default;
  explicit CharacterRandomAnimationPlay(const Def& def) { Configure(def); }
  void Configure(Def def) {
    _playSkeletonView = def.playSkeletonView;
    _animations = std::move(def.animations);
  }

 protected:
  void Start() override;

 private:
  engine::AsyncOp<> DoIdleAnimation();

  engine::Ref<engine::SkeletonView> _playSkeletonView;
  std::vector<engine::AnimationRef> _animations;
};

}  // namespace game
