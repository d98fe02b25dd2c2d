/*
 * Plays clips through a source on a scene object and checks what is heard and for how long. Timing
 * tests stay headless: they step the engine clock, then ask the source or the mixer what still
 * plays. Loudness tests first install a mixer whose flag says a device is there, then pull blocks
 * by hand and compare left and right samples. Voices live in the mixer, so its voice count shows
 * whether clips and one-shots really ended, even after their source is gone.
 */
#include "engine/audio/audio_source.h"

#include "tests/common/engine_fixture.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/tone_clip.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

class AudioSourceTest : public testing_support::EngineTest {
 protected:
  // The volume is reached through static calls, not through the engine, so a value left by one
  // test could leak into the next. It is reset both before and after.
  AudioSourceTest() { AudioListener::SetVolume(1.f); }
  ~AudioSourceTest() override { AudioListener::SetVolume(1.f); }

  AudioSource& MakeSource(const char* name = "Speaker") {
    return CurrentScene().CreateObject(name).Add<AudioSource>();
  }
  // Looked up at each call, so blocks mixed after AudioMixer::Install come from the mixer then in
  // place.
  AudioMixer& Mixer() { return AudioMixer::Of(engine_); }
  // One device block of the current mix.
  std::vector<float> MixBlock(int frames = 4) {
    // Two floats per frame, left then right: 4 frames give 8 values, and [0] and [1] are the two
    // sides of the first frame.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    Mixer().Mix(out.data(), frames);
    return out;
  }
};

TEST_F(AudioSourceTest, HeadlessPlayLastsTheClipsLengthOnTheClock) {
  AudioSource& s = MakeSource();
  s.SetClip(MakeSilentClip(0.5));
  EXPECT_FLOAT_EQ(s.Clip()->Length(), 0.5f);
  s.Play();
  EXPECT_TRUE(s.IsPlaying());
  StepSeconds(0.45);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_NEAR(s.Time(), 0.45f, 0.001f);
  // Both steps add up to the clip's 0.5 s, so the voice must end on reaching its length, not some
  // time later.
  StepSeconds(0.05);
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, HeadlessAudioRunsOnUnscaledTimeWhileTheGameIsPaused) {
  AudioSource& s = MakeSource();
  s.SetClip(MakeSilentClip(0.2));
  s.Play();
  engine_.GetTime().SetTimeScale(0.0);
  StepSeconds(0.25);
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, LoopingClipPlaysOnUntilStopped) {
  AudioSource& s = MakeSource();
  s.SetClip(MakeSilentClip(0.1));
  s.SetLoop(true);
  s.Play();
  StepSeconds(1.0);
  EXPECT_TRUE(s.IsPlaying());
  s.SetLoop(false);  // takes effect on the voice already playing
  // Two clip lengths, so the pass under way ends within this step wherever the loop had got to.
  StepSeconds(0.2);
  EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
  AudioSource& s = MakeSource();
  s.SetClip(MakeSilentClip(1.0));
  s.Play();
  StepSeconds(0.5);
  s.Play();
  EXPECT_EQ(Mixer().ActiveVoices(), 1);
  EXPECT_NEAR(s.Time(), 0.f, 1e-6f);
  // 0.9 s fits in a fresh 1.0 s play but exceeds the 0.5 s the first play had left, so a voice
  // that merely went on would fail here.
  StepSeconds(0.9);
  EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotPlaysOnTopAndNeitherReplacesNorIsReplacedByTheClip) {
  AudioSource& s = MakeSource();
  s.SetClip(MakeSilentClip(0.2));
  s.Play();
  s.PlayOnTop(MakeSilentClip(1.0));
  s.PlayOnTop(MakeSilentClip(1.0));
  EXPECT_EQ(Mixer().ActiveVoices(), 3);
  EXPECT_FLOAT_EQ(s.Clip()->Length(), 0.2f);
  s.Play();  // replaces only the clip's own voice
  EXPECT_EQ(Mixer().ActiveVoices(), 3);
  // The restarted 0.2 s clip is over by now, while both 1.0 s one-shots have 0.5 s to go; the next
  // step takes them to 1.1 s.
  StepSeconds(0.5);
  EXPECT_EQ(Mixer().ActiveVoices(), 2);
  EXPECT_TRUE(s.IsPlaying());  // only the one-shots are left
  StepSeconds(0.6);
  EXPECT_FALSE(s.IsPlaying());
}

// SilencerName uses the value as an index into its table, so both lists must keep the same order
// and a new way needs an entry in each.
enum class Silencer { Stop, Disable, DeactivateObject, DestroyComponent, DestroyObject };

std::string SilencerName(const ::testing::TestParamInfo<Silencer>& i) {
  constexpr const char* kNames[] = {"Stop", "Disable", "DeactivateObject", "DestroyComponent",
                                    "DestroyObject"};
  return kNames[static_cast<int>(i.param)];
}

class AudioSourceSilenceTest : public AudioSourceTest,
                               public ::testing::WithParamInterface<Silencer> {};

TEST_P(AudioSourceSilenceTest, EndsTheClipAndEveryOneShot) {
  AudioSource& s = MakeSource();
  // A tone rather than a silent clip, so the zeros checked at the end come from the voices being
  // gone and not from the clip's own data.
  s.SetClip(MakeToneClip(1.0));
  s.SetLoop(true);
  s.Play();
  s.PlayOnTop(MakeToneClip(1.0));
  ASSERT_EQ(Mixer().ActiveVoices(), 2);
  switch (GetParam()) {
    case Silencer::Stop:
      s.Stop();
      break;
    case Silencer::Disable:
      s.SetEnabled(false);
      break;
    case Silencer::DeactivateObject:
      s.Object().SetActiveFlag(false);
      break;
    case Silencer::DestroyComponent:
      SceneObject::Destroy(&s);
      break;
    case Silencer::DestroyObject:
      SceneObject::Destroy(&s.Object());
      break;
  }
  // No frame is stepped first: every way must silence the source at once, destruction included.
  // Only the mixer is asked, since s may no longer exist.
  EXPECT_EQ(Mixer().ActiveVoices(), 0);
  for (float v : MixBlock()) EXPECT_EQ(v, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Ways, AudioSourceSilenceTest,
                         ::testing::Values(Silencer::Stop, Silencer::Disable,
                                           Silencer::DeactivateObject, Silencer::DestroyComponent,
                                           Silencer::DestroyObject),
                         SilencerName);

TEST_F(AudioSourceTest, InactiveSourceOrMissingClipPlaysNothing) {
  AudioSource& s = MakeSource();
  s.Play();
  s.PlayOnTop(nullptr);
  EXPECT_FALSE(s.IsPlaying());
  // With a clip set, only the disabled state can keep the next two calls from playing.
  s.SetClip(MakeSilentClip(1.0));
  s.SetEnabled(false);
  s.Play();
  s.PlayOnTop(MakeSilentClip(1.0));
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(Mixer().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOneButKeepsOneShots) {
  AudioSource& s = MakeSource();
  auto a = MakeSilentClip(1.0);
  s.SetClip(a);
  s.Play();
  s.PlayOnTop(MakeSilentClip(1.0));
  s.SetClip(a);  // the same clip changes nothing
  EXPECT_EQ(Mixer().ActiveVoices(), 2);
  // Equal length does not make it the same clip: this is a new object, so the old voice stops and
  // just the one-shot remains.
  s.SetClip(MakeSilentClip(1.0));
  EXPECT_EQ(Mixer().ActiveVoices(), 1);
}

TEST_F(AudioSourceTest, VolumeScalesWhatPlaysAndOneShotsKeepTheirScale) {
  Mixer();
  AudioMixer::Install(engine_, true);  // mix by hand, as a device would
  auto clip = AudioClip::FromPcm(std::vector<std::int16_t>(2000, AudioClip::ToPcm(0.4f)), 2);
  AudioSource& s = MakeSource();
  s.SetClip(clip);
  s.SetVolume(0.5f);
  s.Play();
  constexpr float kStep = AudioClip::kPcmStep;  // 0.4 is 13107 / 32768 in a 16-bit clip
  EXPECT_NEAR(MixBlock()[0], 0.2f, kStep);
  s.PlayOnTop(clip, 0.5f);
  // The clip's voice gives 0.4 * 0.5 = 0.2 and the one-shot adds 0.4 * 0.5 * 0.5 = 0.1. At full
  // source volume the sum becomes 0.4 + 0.2 = 0.6.
  EXPECT_NEAR(MixBlock()[0], 0.3f, kStep);
  s.SetVolume(1.f);
  MixBlock();  // the change glides over one block
  EXPECT_NEAR(MixBlock()[0], 0.6f, kStep);
  s.SetVolume(3.f);
  EXPECT_FLOAT_EQ(s.Volume(), 1.f);
}

TEST_F(AudioSourceTest, SpatialBlendZeroSoundsTheSameEverywhere) {
  AudioMixer::Install(engine_, true);
  auto clip = AudioClip::FromPcm(std::vector<std::int16_t>(2000, AudioClip::ToPcm(0.5f)), 2);
  AudioSource& s = MakeSource();
  s.GetTransform().SetPosition({4000.f, 0.f});
  s.SetClip(clip);
  s.Play();
  auto out = MixBlock();
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], 0.5f);

  // Far to the right: attenuated by 500 / 4000 and panned 4000 / 5000 towards the right ear.
  s.SetPositionalMix(1.f);
  // Discarded, so that the samples compared come after the change has settled.
  MixBlock();
  out = MixBlock();
  // Only the ear facing away loses level to the pan: left is 0.0625 * 0.2 = 0.0125, while right
  // keeps the whole 0.0625.
  EXPECT_NEAR(out[0], 0.5f * 0.125f * (1.f - 0.8f), 1e-6f);
  EXPECT_FLOAT_EQ(out[1], 0.5f * 0.125f);
}

TEST_F(AudioSourceTest, PositionalSourceHeardFromTheListener) {
  AudioMixer::Install(engine_, true);
  auto clip = AudioClip::FromPcm(std::vector<std::int16_t>(2000, AudioClip::ToPcm(0.5f)), 2);
  SceneObject& ear = CurrentScene().CreateObject("Camera");
  ear.Add<AudioListener>();
  ear.GetTransform().SetPosition({4000.f, 0.f});
  AudioSource& s = MakeSource();
  // Sharing the ear's x means no pan, and 100 units is close enough for full level, so both sides
  // give 0.5. Measured from the origin it would be faint and lean right.
  s.GetTransform().SetPosition({4000.f, 100.f});
  s.SetPositionalMix(1.f);
  s.SetClip(clip);
  s.Play();
  auto out = MixBlock();
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], 0.5f);
  EXPECT_EQ(AudioListener::HearingPoint(), (Vec2{4000.f, 0.f}));
  ear.SetActiveFlag(false);
  EXPECT_EQ(AudioListener::HearingPoint(), (Vec2{})) << "no active listener: the origin";
  ear.SetActiveFlag(true);
  EXPECT_EQ(AudioListener::HearingPoint(), (Vec2{4000.f, 0.f}));
}

TEST_F(AudioSourceTest, ClipAtPointPlaysOnATemporaryObjectRemovedWhenItEnds) {
  AudioSource::PlayDetached(MakeSilentClip(0.3), {10.f, 20.f}, 0.5f);
  SceneObject* obj = CurrentScene().Find("One shot audio");
  ASSERT_NE(obj, nullptr);
  // The Ref turns false once the object is destroyed, which the raw pointer could not show.
  Ref<SceneObject> ref(obj);
  auto* source = obj->Get<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
  EXPECT_EQ(obj->GetTransform().Position(), (Vec2{10.f, 20.f}));
  StepSeconds(0.25);
  EXPECT_TRUE(ref);
  StepSeconds(0.1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Mixer().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, ClipAtPointEndsWithItsSceneOnALoad) {
  // Five seconds keep the clip from running out by itself, so the voice can only go with its
  // scene.
  AudioSource::PlayDetached(MakeSilentClip(5.0), {0.f, 0.f});
  EXPECT_EQ(Mixer().ActiveVoices(), 1);
  LoadScene("Other");
  EXPECT_EQ(Mixer().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, ListenerVolumeIsClampedAndGlobal) {
  AudioListener::SetVolume(2.f);
  EXPECT_EQ(AudioListener::Volume(), 1.f);
  AudioListener::SetVolume(-1.f);
  EXPECT_EQ(AudioListener::Volume(), 0.f);
}

}  // namespace
}  // namespace engine
