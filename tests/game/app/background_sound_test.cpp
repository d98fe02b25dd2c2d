/*
 * Checks how music carries over from scene to scene: a trigger built into each scene hands its
 * clip and volume to a single player that outlives scene loads. The tests load scenes through
 * LoadWithTune and then read the player's audio source through Music(). The mute flag behind
 * SoundConfig is static, so the fixture switches sound on both before and after each test.
 */
#include "tests/common/engine_fixture.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/tone_clip.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

#include "game/app/background_sound_play_trigger.h"
#include "game/app/background_sound_player.h"
#include "game/app/sound_config.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class BackgroundSoundTest : public testing_support::EngineTest {
 protected:
  BackgroundSoundTest() {
    SoundConfig::SetSound(true);
    // Three seconds outlasts the one-second steps used below, so playback positions can be
    // compared without a wrap; only the loop test steps past the end.
    menuTune_ = engine::MakeSilentClip(3.0, "Music/Menu");
    gameTune_ = engine::MakeSilentClip(3.0, "Music/Game");
  }
  ~BackgroundSoundTest() override { SoundConfig::SetSound(true); }

  void LoadWithTune(const std::string& name, const engine::AudioClipPtr& clip, float volume) {
    LoadScene(name, [clip, volume](engine::Scene& s) {
      s.CreateObject("Music").Add<BackgroundSoundPlayTrigger>().Configure(clip, volume);
    });
  }
  engine::AudioSource& Music() {
    BackgroundSoundPlayer* player = BackgroundSoundPlayer::Instance();
    EXPECT_NE(player, nullptr);
    return *player->Source();
  }

  engine::AudioClipPtr menuTune_, gameTune_;
};

TEST_F(BackgroundSoundTest, ThePlayerLoopsWithoutPositionAndSurvivesLoads) {
  LoadWithTune("Main_Menu", menuTune_, 0.8f);
  engine::AudioSource& music = Music();
  EXPECT_TRUE(music.Loop());
  EXPECT_EQ(music.PositionalMix(), 0.f);
  EXPECT_EQ(music.Object().Name(), "BackgroundSoundPlayer (Singleton)");
  StepSeconds(4.0);  // longer than the tune: it loops
  EXPECT_TRUE(music.IsPlaying());
  LoadScene("Empty");
  EXPECT_TRUE(music.IsPlaying());
  // The same address after a load shows that neither the player nor its source was built again.
  EXPECT_EQ(&Music(), &music);
}

TEST_F(BackgroundSoundTest, TwoScenesNamingTheSameClipDoNotRestartItButSetTheirVolume) {
  LoadWithTune("Main_Menu", menuTune_, 0.8f);
  StepSeconds(1.0);
  const float before = Music().Time();
  LoadWithTune("World_Map", menuTune_, 0.4f);
  EXPECT_GT(Music().Time(), before);  // went on, not back to 0
  EXPECT_FLOAT_EQ(Music().Volume(), 0.4f);
  // A single voice shows that the second trigger did not start another playback on top of the
  // first.
  EXPECT_EQ(engine::AudioMixer::Of(engine_).ActiveVoices(), 1);
}

TEST_F(BackgroundSoundTest, ADifferentClipRestartsFromItsBeginning) {
  LoadWithTune("Main_Menu", menuTune_, 1.f);
  StepSeconds(1.0);
  LoadWithTune("Game_Mode_0", gameTune_, 0.5f);
  EXPECT_EQ(Music().Clip(), gameTune_);
  // The old tune stood at about 1 s, so a position under 0.05 s can only be that of a fresh start.
  EXPECT_LT(Music().Time(), 0.05f);
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(engine::AudioMixer::Of(engine_).ActiveVoices(), 1);
}

TEST_F(BackgroundSoundTest, ATriggerEnabledAgainReappliesItsClipAndVolume) {
  LoadWithTune("Main_Menu", menuTune_, 0.7f);
  auto* trigger = CurrentScene().Find("Music")->Get<BackgroundSoundPlayTrigger>();
  StepSeconds(1.0);
  // The volume is first moved away from 0.7 by hand, so reading 0.7 afterwards proves that
  // enabling the trigger set it again.
  Music().SetVolume(0.1f);
  trigger->SetEnabled(false);
  trigger->SetEnabled(true);
  EXPECT_FLOAT_EQ(Music().Volume(), 0.7f);
  EXPECT_GT(Music().Time(), 0.9f);  // unchanged clip: no restart
}

TEST_F(BackgroundSoundTest, ATriggerWithoutAClipStopsTheMusicAndStillSetsTheVolume) {
  LoadWithTune("Main_Menu", menuTune_, 1.f);
  LoadWithTune("Quiet", nullptr, 0.3f);
  EXPECT_FALSE(Music().IsPlaying());
  EXPECT_EQ(Music().Clip(), nullptr);
  EXPECT_FLOAT_EQ(Music().Volume(), 0.3f);
}

TEST_F(BackgroundSoundTest, MutingSilencesTheMusicWithoutStoppingIt) {
  LoadWithTune("Main_Menu", menuTune_, 1.f);
  SoundConfig::SetSound(false);
  EXPECT_EQ(engine::AudioListener::Volume(), 0.f);
  StepSeconds(1.0);
  EXPECT_TRUE(Music().IsPlaying());
  // No frame runs between this reading and the last check, so an equal position shows that
  // unmuting neither seeks nor restarts the clip.
  const float at = Music().Time();
  SoundConfig::SetSound(true);
  EXPECT_EQ(engine::AudioListener::Volume(), 1.f);
  EXPECT_FLOAT_EQ(Music().Time(), at);
}

TEST_F(BackgroundSoundTest, AfterThePlayerIsGoneTriggersDoNothing) {
  LoadWithTune("Main_Menu", menuTune_, 1.f);
  engine::SceneObject::Destroy(&Music().Object());
  // Emptying the log here means that the warning checked below was written during the second load.
  log_.Clear();
  LoadWithTune("World_Map", gameTune_, 1.f);
  EXPECT_EQ(engine::AudioMixer::Of(engine_).ActiveVoices(), 0);
  EXPECT_TRUE(log_.Contains(
      "[Singleton] Instance 'BackgroundSoundPlayer' already destroyed. Returning null."));
}

}  // namespace
}  // namespace game
