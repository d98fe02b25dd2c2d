// A level of mode 0 played as a child plays it, its sound mixed as a device would mix it: no
// sample reaches full scale, and every voice line stands at least 10 dB over the music.
#include "tests/common/game_runner.h"
#include "tests/game/scenes/game_engine.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/automation/script_runner.h"
#include "engine/backend/main_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using engine::AudioMixer;
using engine::SoundKind;

/// Energy per window of 50 ms, for the whole mix and for each kind.
struct Meter {
  static constexpr int kWindow = AudioMixer::kSampleRate / 20;
  struct Window {
    double mix = 0, music = 0, voice = 0;
  };
  std::vector<Window> windows{1};
  int filled = 0;
  float peak = 0.f;

  void Take(const float* mix, const AudioMixer::KindOutputs& kinds, int frames) {
    const float* music = kinds[static_cast<std::size_t>(SoundKind::Music)];
    const float* voice = kinds[static_cast<std::size_t>(SoundKind::Voice)];
    for (int i = 0; i < 2 * frames; ++i) {
      peak = std::max(peak, std::fabs(mix[i]));
      Window& w = windows.back();
      w.mix += mix[i] * mix[i];
      w.music += music[i] * music[i];
      w.voice += voice[i] * voice[i];
      if (i % 2 == 1 && ++filled == kWindow) {
        windows.emplace_back();
        filled = 0;
      }
    }
  }
};

double Db(double energy, double frames) { return 10.0 * std::log10(energy / frames + 1e-20); }

TEST(SoundMix, AFirstLevelNeverClipsAndVoiceStandsTenDecibelsOverTheMusic) {
  engine::AudioListener::SetVolume(1.f);
  scenes_test::GameEngine game;
  ASSERT_TRUE(game.opened);
  engine::Engine& engine = game.engine;
  std::string error;
  Meter meter;
  engine::AudioMixer::Install(engine, false)
      ->SetHeadlessOutput([&](const float* mix, const AudioMixer::KindOutputs& kinds, int n) {
        meter.Take(mix, kinds, n);
      });
  auto script =
      engine::ScriptRunner::Load(testing_support::Script("mode0_first_level_sound.txt"), error);
  ASSERT_TRUE(script) << error;
  auto load = engine.Scenes().RequestSceneLoad("Game_Mode_0");
  script->Attach(engine);
  engine::RunMainLoop(
      engine, game.backend,
      {.quitAfterSeconds = 120, .stop = [&] { return script->Finished(); }, .frameDone = {}});
  EXPECT_EQ(script->ExitCode(), 0);
  engine::AudioMixer::Of(engine).SetHeadlessOutput({});

  EXPECT_LT(meter.peak, 1.f) << "a sample clipped";
  if (std::getenv("PZ_MIX_TRACE"))
    for (std::size_t i = 0; i < meter.windows.size(); i += 2)
      std::printf("%5.2f voice %6.1f music %6.1f mix %6.1f\n", static_cast<double>(i) / 20,
                  Db(meter.windows[i].voice, 2.0 * Meter::kWindow),
                  Db(meter.windows[i].music, 2.0 * Meter::kWindow),
                  Db(meter.windows[i].mix, 2.0 * Meter::kWindow));
  // The lines: runs of windows where a voice speaks, pauses under half a second inside them
  // (between words, between one line and the next one waiting); each run is compared with the
  // music under it.
  const double window = 2.0 * Meter::kWindow;
  auto speaks = [&](std::size_t i) { return Db(meter.windows[i].voice, window) >= -50; };
  int lines = 0;
  double speakingSeconds = 0;
  for (std::size_t i = 0; i < meter.windows.size();) {
    if (!speaks(i)) {
      ++i;
      continue;
    }
    double voice = 0, music = 0;
    std::size_t end = i, quiet = 0;
    for (; end < meter.windows.size() && quiet < 10; ++end) {
      quiet = speaks(end) ? 0 : quiet + 1;
      voice += meter.windows[end].voice;
      music += meter.windows[end].music;
    }
    const double span = window * static_cast<double>(end - i);
    EXPECT_GE(Db(voice, span) - Db(music, span), 10.0)
        << "the line from " << static_cast<double>(i) / 20 << " s: voice " << Db(voice, span)
        << " dB, music " << Db(music, span) << " dB";
    if (std::getenv("PZ_MIX_TRACE"))
      std::printf("line at %.2f s for %.2f s: voice over music %.1f dB\n",
                  static_cast<double>(i) / 20, static_cast<double>(end - i) / 20,
                  Db(voice, span) - Db(music, span));
    speakingSeconds += static_cast<double>(end - i) / 20;
    ++lines;
    i = end;
  }
  // The cat's introduction, the dog's words at the wrong and the right drop, the animal's call.
  EXPECT_GE(lines, 3);
  EXPECT_GE(speakingSeconds, 8.0);
}

}  // namespace
