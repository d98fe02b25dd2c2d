#include "game/characters/animal_sound_and_animation_player.h"

#include "engine/async/awaitables.h"
#include "engine/async/operation_canceled.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/tween/tween.h"

#include "game/characters/front_canvas.h"

#include <algorithm>
#include <stdexcept>

namespace game {
namespace {

constexpr const char* kPrefix = "AnimalSoundAndAnimationPlayer: ";

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(kPrefix + why); }

}  // namespace

void AnimalSoundAndAnimationPlayer::Configure(const Def& def) {
  _mainImage = def.mainImage;
  _playSoundButton = def.playSoundButton;
  _playAnimationButton = def.playAnimationButton;
  _audioSource = def.audioSource;
  _handTapIcon = def.handTapIcon;
  animalButton_ = def.animalButton;
}

void AnimalSoundAndAnimationPlayer::SetAnimal(AnimalConfigPtr animalConfig,
                                              float referenceSizeDeltaScaleUp) {
  _animalConfig = std::move(animalConfig);
  if (_animalConfig) {
    if (_animationObject) engine::SceneObject::Destroy(_animationObject.Get());
    _animationObject.Reset();
    // The figure: a view of the animal's skeleton, origin at the centre of the still picture,
    // where the skeleton's rest pose lies exactly over the picture.
    if (!_animalConfig->Animation().empty() && _mainImage) {
      engine::SceneObject& figure = _mainImage->Object().CreateChild("Animation");
      figure.SetActiveFlag(false);
      auto& view = figure.Add<engine::SkeletonView>();
      view.SetHitTestable(true);  // a tap on the moving figure reaches the animal's button
      view.LoadSkeleton(_animalConfig->Animation());
      view.SizeToPicture();
      _animationObject = &figure;
    }
  }
  if (_mainImage) {
    _mainImage->GetTransform().SetLocalScale(
        engine::Vec2{referenceSizeDeltaScaleUp, referenceSizeDeltaScaleUp});
    _mainImage->SetEnabled(true);
  }
  if (_animationObject) _animationObject->SetActiveFlag(false);
  if (_mainImage) {
    _mainImage->SetSprite(_animalConfig ? _animalConfig->FullSprite() : nullptr);
    _mainImage->SizeToPicture();
  }
}

void AnimalSoundAndAnimationPlayer::SetPicture(const engine::SpritePtr& picture) {
  if (!picture || !_animalConfig || !_animalConfig->FullSprite()) return;
  if (_mainImage) _mainImage->SetSprite(picture);
  engine::SkeletonView* view = FindSkeletonView();
  if (!view || !view->Data()) return;
  // A copy of the skeleton whose layers show the new picture wherever they showed the full one.
  auto painted = std::make_shared<engine::SkeletonData>(*view->Data());
  const engine::SpritePtr& full = _animalConfig->FullSprite();
  for (auto& layer : painted->layers)
    for (auto& shown : layer.pictures)
      if (shown.sprite == full || (!full->name.empty() && shown.spritePath == full->name))
        shown.sprite = picture;
  view->SetSkeleton(std::move(painted));
}

float AnimalSoundAndAnimationPlayer::PlaySound() {
  try {
    ++_soundIndex;
    if (!_animalConfig) Fail("no animal is set");
    const auto& sounds = _animalConfig->AnimalSounds();
    if (sounds.empty()) Fail("the animal " + _animalConfig->AnimalId() + " has no sounds");
    const engine::AudioClipPtr& clip =
        sounds[static_cast<std::size_t>(_soundIndex) % sounds.size()];
    if (!_audioSource) Fail("no audio source");
    if (!clip) Fail("a sound of the animal " + _animalConfig->AnimalId() + " is missing");
    _audioSource->SetClip(clip);
    _audioSource->Play();
    return clip->Length();
  } catch (const std::exception& e) {
    engine::Log::Info(e.what());
    return 0.f;
  }
}

engine::AsyncOp<> AnimalSoundAndAnimationPlayer::PlayAnimation(float time) {
  if (_playingAnimation) co_return;
  _playingAnimation = true;
  // A run that outlives a disable keeps its timer, but once a newer run has started (the next
  // animal's first-time play) it must leave that one's figure and flag alone.
  const int run = ++animationRun_;
  // Disabling the player does not stop the animation's timer; only destroying it does, and
  // then nothing of this component may be touched after the wait.
  const engine::CancelToken destroyed = DestroyToken();
  bool failed = false;
  std::string error;
  try {
    if (_mainImage) _mainImage->SetEnabled(false);
    if (!_animationObject) Fail("the animal has no animation object");
    _animationObject->SetActiveFlag(true);
    engine::SkeletonView* view = FindSkeletonView();
    if (!view) Fail("the animal's figure has no skeleton view");
    const auto& animations = view->Animations();
    if (animations.empty()) Fail("the animal's skeleton has no animations");
    const auto& anim = animations[static_cast<std::size_t>(_animationIndex) % animations.size()];
    view->PlayAnimation(0, anim.name, true);
    co_await engine::Delay(time, destroyed);
    if (run == animationRun_) StopAnimation();
  } catch (const engine::OperationCanceled&) {
    if (destroyed.IsCancelled()) co_return;
    failed = true;
    error = kPrefix + std::string("the animation was cancelled");
  } catch (const std::exception& e) {
    failed = true;
    error = e.what();
  }
  if (failed) {
    if (_mainImage) _mainImage->SetEnabled(true);
    if (_animationObject) _animationObject->SetActiveFlag(false);
    engine::Log::Info(error);
  }
  if (run == animationRun_) _playingAnimation = false;
  ++_animationIndex;
}

void AnimalSoundAndAnimationPlayer::StopAnimation() {
  if (engine::SkeletonView* view = FindSkeletonView(); view && view->HasSkeleton()) {
    view->ResetToRestPose();
    view->ClearTracks();
    return;
  }
  if (_animationObject) _animationObject->SetActiveFlag(false);
  if (_mainImage) _mainImage->SetEnabled(true);
}

bool AnimalSoundAndAnimationPlayer::LinesSpeaking() {
  const engine::AudioMixer* mixer = engine::AudioMixer::Find();
  return mixer && mixer->LineSpeaking();
}

engine::SkeletonView* AnimalSoundAndAnimationPlayer::FindSkeletonView() const {
  if (!_animationObject) return nullptr;
  return _animationObject->FindInSubtree<engine::SkeletonView>(true);
}

void AnimalSoundAndAnimationPlayer::Start() {
  if (_playAnimationButton) {
    engine::KeepIn(_playAnimationButton->OnClick().Subscribe([this] {
      if (_isPlayedFirstTimeFlag && !_playingAnimation)
        PlayAnimation(kButtonAnimationTime).Detach();
    }),
                   *this);
  }
  if (animalButton_) {
    // The finished animal tapped: it makes its sound and moves again.
    engine::KeepIn(animalButton_->OnClick().Subscribe([this] {
      if (!_isPlayedFirstTimeFlag) return;
      if (!_audioSource || !_audioSource->IsPlaying()) PlaySound();
      if (!_playingAnimation) PlayAnimation(kButtonAnimationTime).Detach();
    }),
                   *this);
  }
  if (_playSoundButton) {
    engine::KeepIn(_playSoundButton->OnClick().Subscribe([this] {
      if (!_isPlayedFirstTimeFlag) return;
      if (_audioSource && _audioSource->Clip() && _audioSource->IsPlaying()) return;
      PlaySound();
    }),
                   *this);
  }
}

void AnimalSoundAndAnimationPlayer::OnActivated() {
  _playingAnimation = false;
  _cancellationTokenSource = engine::CancelSource();
  // Forgotten: a cancelled first-time play ends quietly.
  DoFirstTimePlay(_cancellationTokenSource.Token()).Detach();
}

void AnimalSoundAndAnimationPlayer::OnDeactivated() {
  _isPlayedFirstTimeFlag = false;
  if (_handTapIcon) _handTapIcon->SetActiveFlag(false);
  if (_audioSource) {
    _audioSource->Stop();
    _audioSource->SetClip(nullptr);
  }
  _playingAnimation = false;
  _cancellationTokenSource.Cancel();
}

engine::AsyncOp<> AnimalSoundAndAnimationPlayer::DoFirstTimePlay(engine::CancelToken token) {
  if (GetEngine().Settings().ReducedMotion()) {
    // No white flash: the finished animal fades in gently over the flash's rise instead.
    if (engine::Image* picture = _mainImage.Get()) {
      const engine::Color full = picture->GetColor();
      picture->SetColor({full.r, full.g, full.b, 0.f});
      engine::Tween::ColorTo(*picture, full, FrontCanvas::kFlashInTime);
    }
  } else if (engine::Ref<FrontCanvas> front = FrontCanvas::Instance()) {
    front->FlashEffect();
  }
  co_await engine::Delay(kDelayAfterFlash, token);
  // The animal answers once the dog has had its say, so figure and call start together.
  for (float waited = 0.f; waited < kMaxWaitForWords && LinesSpeaking();
       waited += static_cast<float>(GetEngine().GetTime().DeltaTime())) {
    co_await engine::NextFrame(token);
  }
  _isPlayedFirstTimeFlag = false;
  const float d = PlaySound();
  co_await PlayAnimation(std::max(d, kMinFirstAnimationTime));
  // Disabled meanwhile: the first-time play stops here, the buttons stay inactive.
  token.ThrowIfCancelled("DoFirstTimePlay");
  _isPlayedFirstTimeFlag = true;
}

}  // namespace game
