// DogAnimationController: the guide dog of the game-mode boards. Two skeleton views are children
// of the dog's object and one of them shows at a time: the play view (idle on track 0, the
// looping wait on track 1, one-shot reactions on track 2) and the start/end view (walking and
// clapping on track 0). The board controllers call the operations; the dog never calls back.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/observable_value.h"
#include "engine/skeleton/animation_ref.h"
#include "engine/skeleton/skeleton_view.h"
#include "engine/tween/tween.h"

#include <cstdint>
#include <vector>

namespace game {

class DogAnimationController : public engine::Component {
 public:
  /// Which view is visible.
  enum class State : std::int32_t { play = 0, startEnd = 1 };

  /// The editor data, in declaration order. Every field may be left empty: the step that needs
  /// it is then skipped.
  struct Def {
    engine::Ref<engine::SkeletonView> playSkeletonView;
    engine::Ref<engine::SkeletonView> startEndSkeletonView;
    std::vector<engine::AnimationRef> idleAnimations;
    std::vector<engine::AnimationRef> correctAnimations;
    std::vector<engine::AnimationRef> wrongAnimations;
    engine::AnimationRef openBoardAnimation;
    engine::AnimationRef waitAnimation;
    engine::AnimationRef clapHandAnimation;
    engine::AnimationRef moveOutAnimation;
    engine::Ref<engine::SceneObject> playAnchor;
    engine::Ref<engine::SceneObject> exitAnchor;
    engine::Ref<engine::SceneObject> enterAnchor;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::AudioClipPtr> correctSounds;
    std::vector<engine::AudioClipPtr> wrongSounds;
    std::vector<engine::AudioClipPtr> completeLevelSounds;
    std::vector<engine::AudioClipPtr> moveInSounds;
  };

  DogAnimationController() = default;
  explicit DogAnimationController(const Def& def) { Configure(def); }
  /// Sets the editor data (scene builders call it once, before the first frame).
  void Configure(Def def);

  /// Which view is visible; starts at play.
  engine::ReadOnlyObservableValue<State> AnimVisibleState() const {
    return animVisibleState_.ReadOnly();
  }

  /// Play view; restarts the idle routine on track 0.
  void PlayIdleAnimation();
  /// Play view; the wait animation looping on track 1.
  void PlayWait();
  /// Clears track 1 of the play view.
  void StopWait();
  /// Play view; a random right-drop reaction once on track 2 and a random right-drop sound.
  void PlayCorrect();
  /// Play view; a random wrong-drop reaction once on track 2 and a random wrong-drop sound.
  void PlayWrong();
  /// Play view; the open-board animation once on track 2.
  void PlayOpenBoard();
  /// Start/end view; the clap looping on track 0 and a random completion sound.
  void PlayClapHand();
  /// Start/end view; walks to the exit anchor in DogMoveOutTime, linearly.
  void PlayMoveOut();
  /// Start/end view; walks to the play anchor in DogMoveInTime, linearly, with the walk-in sound
  /// on the first walk-in of this dog only.
  void PlayMoveIn();
  /// Stops the move and places the dog at the enter anchor at once.
  void SetEnterPosition();
  /// Stops the move and places the dog at the play anchor at once.
  void SetPlayPosition();

 protected:
  void Start() override;

 private:
  engine::AsyncOp<> DoIdleAnimation();
  void PlayOnceOnPlayView(int track, const std::vector<engine::AnimationRef>& animations);
  void PlayOnTop(const std::vector<engine::AudioClipPtr>& clips);
  void MoveTo(const engine::Ref<engine::SceneObject>& anchor, float seconds);
  void PlaceAt(const engine::Ref<engine::SceneObject>& anchor);

  Def def_;  ///< the one definition, as Configure was given it
  engine::ObservableValue<State> animVisibleState_{State::play};
  bool _firstTimeMoveIn = true;
  engine::Tween _moveTweener;
};

}  // namespace game
