// CatAnimationController: the cat of the game-mode boards. It pops in from its hidden anchor to
// introduce a mode and to cheer runs of right drops, on one skeleton view: the idle or talk loop
// on track 0, one-shot cheers on track 2. Moves use the tween library's default ease. While it
// talks it pulses gently, to show that a touch ends its words.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/subscription.h"
#include "engine/skeleton/animation_ref.h"
#include "engine/skeleton/skeleton_view.h"
#include "engine/tween/tween.h"

#include <vector>

namespace game {

class CatAnimationController : public engine::Component {
 public:
  /// The editor data, in declaration order; empty fields skip the steps that need them.
  struct Def {
    engine::Ref<engine::SkeletonView> guideSkeletonView;
    engine::AnimationRef idleAnimation;
    engine::AnimationRef talkAnimation;
    std::vector<engine::AnimationRef> correctAnimations;
    engine::Ref<engine::SceneObject> startAnchor;  ///< the shown position
    engine::Ref<engine::SceneObject> enterAnchor;  ///< the hidden position
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::AudioClipPtr> startSounds;
    std::vector<engine::AudioClipPtr> randomSounds;
  };

  /// Shortest game time between two random remarks.
  static constexpr float kRandomSoundInterval = 30.f;
  /// The talking cat's pulse: seconds of game time per beat and its largest growth (a factor
  /// over the cat's scale).
  static constexpr float kTalkPulsePeriod = 1.2f;
  static constexpr float kTalkPulseGrowth = 0.05f;

  CatAnimationController() = default;
  explicit CatAnimationController(const Def& def) { Configure(def); }
  void Configure(Def def);

  /// Enables the view, loops the idle animation on track 0, then PlayRandomSound.
  void PlayIdle();
  /// A remark at most once per 30 s of the scene's game time; the first call only records.
  void PlayRandomSound();
  /// PlayIdle, the introduction sound, and the move from hidden to shown in CatAppearTime.
  void PlayAppearOnStart();
  /// Stops the move; the cat is at the shown position at once.
  void SetStartPosition();
  /// Enables the view and loops the talk animation on track 0.
  void PlayTalk();
  /// PlayIdle from the shown position, then the move to hidden in CatAppearTime.
  void PlayHideAfterTalk();
  /// A random cheer once on track 2, and from hidden: appear, stay, PlayIdle, hide (2.69 s).
  void PlayCorrect();
  /// PlayIdle and stops the move where the cat is.
  void PlayAppearOnCorrect();
  /// Stops the move; the cat is at the hidden position at once.
  void SetHidePosition();

  /// A finger going down anywhere while the cat talks ends its introduction: its words stop and
  /// TalkSkipped() turns true until the next PlayTalk. The introduction still counts as heard.
  /// Does nothing while the cat is not talking.
  void SkipTalk();
  bool TalkSkipped() const { return talkSkipped_; }

  /// Scene time of the last allowed remark (0: none recorded yet).
  float LastPlayRandomSoundTime() const { return _lastPlayRandomSoundTime; }

 protected:
  /// Listens to every finger that goes down (SkipTalk).
  void OnCreated() override;
  /// The talking pulse.
  void Update() override;
  void OnDestroyed() override;

 private:
  void EnableView();
  void KillSequence();
  void PlaceAt(const engine::Ref<engine::SceneObject>& anchor);
  /// A move of the cat to where `anchor` is now (nothing without the anchor).
  engine::Tween MoveTo(const engine::Ref<engine::SceneObject>& anchor, float seconds);
  void PlayOnTop(const std::vector<engine::AudioClipPtr>& clips);
  /// Ends the pulse: the cat back at the scale it had when it began to talk.
  void StopPulse();

  Def def_;  ///< the one definition, as Configure was given it
  float _lastPlayRandomSoundTime = 0.f;
  engine::Sequence _tweenSequence;
  bool hasSequence_ = false;
  bool talking_ = false;
  bool talkSkipped_ = false;
  float talkStartTime_ = 0.f;  ///< scene time the talk began (the pulse's phase)
  float restScale_ = 1.f;      ///< the cat's local scale before it began to talk
};

}  // namespace game
