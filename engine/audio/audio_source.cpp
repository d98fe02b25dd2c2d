/*
 * Plays clips through the engine's mixer and keeps the voice handles it gets back: one for the
 * main clip and a list for sounds laid on top. Gains are computed from volume, positional mix and
 * the offset to the listener when a sound starts. They are pushed again to the held voices when
 * one of those settings changes, and on each update while the source is positional. Deactivation
 * goes through Stop, which silences the voices and forgets the handles.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

#include <algorithm>

namespace engine {
namespace {

// Plays its sibling source once when it wakes and destroys its object when the sound is over.
class OneShotAudio : public Component {
 protected:
  void OnCreated() override {
    source_ = Get<AudioSource>();
    if (source_) source_->Play();
  }
  void Update() override {
    if (!source_ || !source_->IsPlaying()) SceneObject::Destroy(&Object());
  }

 private:
  AudioSource* source_ = nullptr;
};

}  // namespace

void AudioSource::PlayDetached(AudioClipPtr clip, Vec2 position, float volume) {
  if (!clip) return;
  SceneManager& scenes = Engine::Current().Scenes();
  // Without an active scene the object goes into the persistent one, so the sound still has an
  // owner.
  Scene& scene = scenes.ActiveScene() ? *scenes.ActiveScene() : scenes.PersistentScene();
  SceneObject& obj = scene.CreateObject("One shot audio");
  obj.GetTransform().SetPosition(position);
  AudioSource& source = obj.Add<AudioSource>();
  source.SetPositionalMix(1.f);
  source.SetVolume(volume);
  source.SetClip(std::move(clip));
  // Added last because the helper looks up the source and plays it in OnCreated, so position,
  // volume and clip have to be in place by then.
  obj.Add<OneShotAudio>();
}

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the clip already held leaves its playback running; a different one, or null, stops it.
  if (clip == clip_) return;
  if (main_)
    if (AudioMixer* m = AudioMixer::Find()) m->Stop(main_);
  main_ = {};
  clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (main_)
    if (AudioMixer* m = AudioMixer::Find()) m->SetLoop(main_, loop);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  ApplyGains();
}

void AudioSource::SetPositionalMix(float blend) {
  positionalMix_ = std::clamp(blend, 0.f, 1.f);
  ApplyGains();
}

void AudioSource::SetDistanceRange(float minDistance, float maxDistance) {
  // The lower limit keeps the minimum distance above zero, and the maximum is never below it, so
  // the divisions in ComputeGains have a nonzero divisor.
  minDistance_ = std::max(minDistance, 1e-3f);
  maxDistance_ = std::max(maxDistance, minDistance_);
  ApplyGains();
}

void AudioSource::Play() {
  if (!clip_ || !IsRunning()) return;
  AudioMixer& mixer = AudioMixer::Of(GetEngine());
  // The handle is overwritten below, after which the old voice could no longer be stopped from
  // here.
  if (main_) mixer.Stop(main_);
  const Gains g = ComputeGains(volume_);
  main_ = mixer.Play(clip_, g.left, g.right, loop_, kind_, lineStart_);
}

void AudioSource::Stop() {
  AudioMixer* mixer = AudioMixer::Find();
  if (mixer) {
    if (main_) mixer->Stop(main_);
    for (const OneShot& s : oneShots_) mixer->Stop(s.voice);
  }
  main_ = {};
  oneShots_.clear();
}

void AudioSource::PlayOnTop(AudioClipPtr clip, float volumeScale) {
  if (!clip || !IsRunning()) return;
  AudioMixer& mixer = AudioMixer::Of(GetEngine());
  // Finished one-shots are dropped here, so the list does not grow with each sound played between
  // calls to Stop.
  PruneOneShots(mixer);
  const float scale = std::max(0.f, volumeScale);
  const Gains g = ComputeGains(volume_ * scale);
  const VoiceHandle voice = mixer.Play(std::move(clip), g.left, g.right, false, kind_, lineStart_);
  // The scale is kept with the voice so that ApplyGains can rebuild its loudness after a later
  // volume change.
  if (voice) oneShots_.push_back({voice, scale});
}

bool AudioSource::IsPlaying() const {
  const AudioMixer* mixer = AudioMixer::Find();
  if (!mixer) return false;
  if (main_ && mixer->IsPlaying(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& s) { return mixer->IsPlaying(s.voice); });
}

float AudioSource::Time() const {
  const AudioMixer* mixer = AudioMixer::Find();
  return mixer && main_ ? static_cast<float>(mixer->Position(main_)) : 0.f;
}

void AudioSource::Update() {
  // A positional source follows its own and the listener's movement.
  if (positionalMix_ > 0.f) ApplyGains();
}

void AudioSource::OnDeactivated() { Stop(); }

AudioSource::Gains AudioSource::ComputeGains(float volume) const {
  if (positionalMix_ <= 0.f) return {volume, volume};
  const Vec2 offset = GetTransform().Position() - AudioListener::HearingPoint();
  const float distance = offset.Length();
  // With the default range of 500 to 5000, a distance of 1000 gives 0.5, and anything from 5000 on
  // stays at 0.1.
  const float attenuation =
      distance <= minDistance_ ? 1.f : minDistance_ / std::min(distance, maxDistance_);
  // Linear balance: the far ear fades out as the source moves to one side.
  const float pan = std::clamp(offset.x / maxDistance_, -1.f, 1.f);
  // A source 2500 to the right with a maximum of 5000 has pan 0.5: the left gain is halved and the
  // right keeps the full attenuation.
  const float left = attenuation * (1.f - std::max(0.f, pan));
  const float right = attenuation * (1.f + std::min(0.f, pan));
  return {volume * Lerp(1.f, left, positionalMix_), volume * Lerp(1.f, right, positionalMix_)};
}

void AudioSource::ApplyGains() {
  AudioMixer* mixer = AudioMixer::Find();
  if (!mixer) return;
  if (main_) {
    const Gains g = ComputeGains(volume_);
    mixer->SetGains(main_, g.left, g.right);
  }
  for (const OneShot& s : oneShots_) {
    const Gains g = ComputeGains(volume_ * s.scale);
    mixer->SetGains(s.voice, g.left, g.right);
  }
}

void AudioSource::PruneOneShots(AudioMixer& mixer) {
  std::erase_if(oneShots_, [&](const OneShot& s) { return !mixer.IsPlaying(s.voice); });
}

}  // namespace engine
