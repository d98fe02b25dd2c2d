// TitleAnimationPlay: the animated title. When it first becomes active it loops its idle
// animation on track 0 and plays the entrance once over it on track 1, with its sound.
#pragma once

#include "engine/core/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/skeleton/animation_ref.h"
#include "engine/skeleton/skeleton_view.h"

namespace game {

class TitleAnimationPlay : public engine::Component {
 public:
  struct Def {
    engine::Ref<engine::SkeletonView> playSkeletonView;
    engine::AnimationRef startAnimation;
    engine::AnimationRef loopAnimation;
    engine::AudioClipPtr startSound;
  };

  TitleAnimationPlay() = default;
  explicit TitleAnimationPlay(const Def& def) { Configure(def); }
  void Configure(Def def) {
    _playSkeletonView = def.playSkeletonView;
    _startAnimation = std::move(def.startAnimation);
    _loopAnimation = std::move(def.loopAnimation);
    _startSound = std::move(def.startSound);
  }

  /// The loop animation on track 0, looping.
  void PlayLoopAnimation();
  /// The start sound once where the game is heard from, on a temporary source, and the start
  /// animation once on track 1 (the track empties after one play).
  void PlayStartAnimation();

 protected:
  void Start() override;

 private:
  engine::Ref<engine::SkeletonView> _playSkeletonView;
  engine::AnimationRef _startAnimation;
  engine::AnimationRef _loopAnimation;
  engine::AudioClipPtr _startSound;
};

}  // namespace game
