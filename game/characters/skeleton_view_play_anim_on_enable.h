// SkeletonViewPlayAnimOnEnable: a figure that plays one random animation of its list, once, each
// time it is enabled, and then holds that animation's last pose.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/skeleton/animation_ref.h"
#include "engine/skeleton/skeleton_view.h"

#include <vector>

namespace game {

class SkeletonViewPlayAnimOnEnable : public engine::Component {
 public:
  struct Def {
    engine::Ref<engine::SkeletonView> playSkeletonView;
    std::vector<engine::AnimationRef> animations;
  };

  SkeletonViewPlayAnimOnEnable() = default;
  explicit SkeletonViewPlayAnimOnEnable(const Def& def) { Configure(def); }
  void Configure(Def def) {
    _playSkeletonView = def.playSkeletonView;
    _animations = std::move(def.animations);
  }

  /// A random one of the animations on track 0, not looping, from its start.
  void PlayAnim();

 protected:
  void OnActivated() override { PlayAnim(); }

 private:
  engine::Ref<engine::SkeletonView> _playSkeletonView;
  std::vector<engine::AnimationRef> _animations;
};

}  // namespace game
