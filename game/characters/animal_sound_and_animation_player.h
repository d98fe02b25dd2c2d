// AnimalSoundAndAnimationPlayer: brings a finished animal to life. Every enable runs the
// first-time play (flash, 0.69 s, then, once the voice lines speaking have ended, one of the
// animal's sounds, its figure moving for as long as the sound lasts but at least 6 s); afterwards
// two buttons replay a sound or an animation.
// Sounds and animations are taken in turn by counters that are raised before use and never reset.
#pragma once

#include "engine/async/async_op.h"
#include "engine/async/cancel.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/skeleton/skeleton_view.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

#include "game/content/animal_config.h"

#include <cstdint>

namespace game {

class AnimalSoundAndAnimationPlayer : public engine::Component {
 public:
  /// The editor data, in declaration order; missing parts skip the steps that need them.
  struct Def {
    engine::Ref<engine::Image> mainImage;  ///< the still picture; parent of the figure
    engine::Ref<engine::Button> playSoundButton;
    engine::Ref<engine::Button> playAnimationButton;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::SceneObject> handTapIcon;
    engine::Ref<engine::Button> animalButton;  ///< the animal itself: a tap plays it again
  };

  /// Seconds after the flash before the animal sounds.
  static constexpr float kDelayAfterFlash = 0.69f;
  /// Shortest first-time animation.
  static constexpr float kMinFirstAnimationTime = 6.f;
  /// Longest wait, after the flash, for the voice lines speaking to end.
  static constexpr float kMaxWaitForWords = 4.f;
  /// Length of an animation started by its button.
  static constexpr float kButtonAnimationTime = 5.f;

  AnimalSoundAndAnimationPlayer() = default;
  explicit AnimalSoundAndAnimationPlayer(const Def& def) { Configure(def); }
  void Configure(const Def& def);

  /// Shows `animalConfig` (its still picture at `referenceSizeDeltaScaleUp`) and builds its
  /// figure under the still picture, hidden until an animation plays.
  void SetAnimal(AnimalConfigPtr animalConfig, float referenceSizeDeltaScaleUp);
  /// Shows `picture` (of the full picture's size) in place of the animal's full picture, still
  /// and moving: the figure draws it wherever its skeleton draws the full picture. For an animal
  /// the child has just painted.
  void SetPicture(const engine::SpritePtr& picture);
  /// Plays the next of the animal's sounds, replacing what the source played; returns its
  /// length in seconds, or 0 after logging why nothing could play.
  float PlaySound();
  /// Moves the figure with the next of its skeleton's animations for `time` seconds of game
  /// time, then leaves it in its rest pose. Completes at once while another one plays.
  engine::AsyncOp<> PlayAnimation(float time = kButtonAnimationTime);
  /// Rest pose, no tracks; the figure stays shown. Without a figure: the still picture returns.
  void StopAnimation();

  bool IsPlayedFirstTime() const { return _isPlayedFirstTimeFlag; }
  bool IsPlayingAnimation() const { return _playingAnimation; }
  int SoundIndex() const { return _soundIndex; }
  int AnimationIndex() const { return _animationIndex; }
  /// The figure built for the current animal, or null.
  engine::SceneObject* AnimationObject() const { return _animationObject.Get(); }

 protected:
  void Start() override;
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  engine::AsyncOp<> DoFirstTimePlay(engine::CancelToken token);
  engine::SkeletonView* FindSkeletonView() const;
  static bool LinesSpeaking();

  engine::Ref<engine::Image> _mainImage;
  engine::Ref<engine::Button> _playSoundButton;
  engine::Ref<engine::Button> _playAnimationButton;
  engine::Ref<engine::AudioSource> _audioSource;
  engine::Ref<engine::SceneObject> _handTapIcon;
  engine::Ref<engine::Button> animalButton_;
  AnimalConfigPtr _animalConfig;
  engine::Ref<engine::SceneObject> _animationObject;
  bool _isPlayedFirstTimeFlag = false;
  engine::CancelSource _cancellationTokenSource;
  std::int32_t _soundIndex = 0;
  std::int32_t _animationIndex = 0;
  bool _playingAnimation = false;
  int animationRun_ = 0;  ///< raised by every PlayAnimation; the latest run owns the figure
};

}  // namespace game
