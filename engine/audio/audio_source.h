// AudioSource: a component that plays clips through the engine's mixer.
//
// A source plays sounds of one SoundKind (Effect unless set): a Voice source's sounds are voice
// lines, which speak one at a time (they wait their turn, or with LineStart::Now silence the
// others), and a Music source's sounds are lowered while a line speaks (see AudioMixer).
//
// Play() plays the source's clip from its start, replacing what Play() started before;
// PlayOnTop() plays another clip once on top of that, replacing nothing. IsPlaying() is true
// while anything the source started still sounds. Stop(), disabling and destroying the source
// silence everything it plays.
//
// Spatial blend 0 (the default) is non-positional: the same in both ears wherever the source
// is. Towards 1 the source is panned by its horizontal offset from the listener and attenuated
// with distance beyond `minDistance` (gain = minDistance / distance, reaching its floor at
// `maxDistance`). Distances are world units (canvas pixels).
#pragma once

#include "engine/audio/audio_mixer.h"
#include "engine/core/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

#include <vector>

namespace engine {

class AudioSource : public Component {
 public:
  /// Plays `clip` once at `position` on a temporary object with its own positional source; the
  /// object is destroyed when the clip has ended. Does nothing for a null clip.
  static void PlayDetached(AudioClipPtr clip, Vec2 position, float volume = 1.f);

  /// Sets the clip for Play(); a different clip stops what Play() started.
  void SetClip(AudioClipPtr clip);
  const AudioClipPtr& Clip() const { return clip_; }
  /// Looping applies to Play(), also while it plays; one-shots never loop.
  void SetLoop(bool loop);
  bool Loop() const { return loop_; }
  /// Volume in [0, 1] (clamped); changes what is playing at once.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  /// What the source's sounds are to the mix; applies to sounds started afterwards.
  void SetKind(SoundKind kind) { kind_ = kind; }
  SoundKind Kind() const { return kind_; }
  /// For a Voice source: whether its lines wait for the one speaking or silence it.
  void SetLineStart(LineStart start) { lineStart_ = start; }
  LineStart GetLineStart() const { return lineStart_; }
  /// 0 = non-positional, 1 = fully positional; clamped to [0, 1].
  void SetPositionalMix(float blend);
  float PositionalMix() const { return positionalMix_; }
  void SetDistanceRange(float minDistance, float maxDistance);
  float MinDistance() const { return minDistance_; }
  float MaxDistance() const { return maxDistance_; }

  /// Plays the clip from its start (a restart when it already plays). Nothing happens without a
  /// clip or while the source is not active and enabled.
  void Play();
  /// Stops the clip and every one-shot of this source.
  void Stop();
  /// Plays `clip` once at volume() * volumeScale on top of what the source plays.
  void PlayOnTop(AudioClipPtr clip, float volumeScale = 1.f);
  /// True while the clip or a one-shot of this source is sounding.
  bool IsPlaying() const;
  /// Seconds into the clip started by Play() (0 when it is not playing).
  float Time() const;

 protected:
  void Update() override;
  void OnDeactivated() override;

 private:
  struct Gains {
    float left, right;
  };
  Gains ComputeGains(float volume) const;
  void ApplyGains();
  void PruneOneShots(AudioMixer& mixer);

  AudioClipPtr clip_;
  SoundKind kind_ = SoundKind::Effect;
  LineStart lineStart_ = LineStart::AfterCurrent;
  bool loop_ = false;
  float volume_ = 1.f;
  float positionalMix_ = 0.f;
  float minDistance_ = 500.f;
  float maxDistance_ = 5000.f;
  VoiceHandle main_;
  struct OneShot {
    VoiceHandle voice;
    float scale;
  };
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
