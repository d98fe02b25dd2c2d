// Cost of the mixer in real time: mixing 16 voices must take at most 5% of one core. Each
// iteration mixes one device block; the "core_percent" counter is the CPU time of a block over
// the block's duration in real time.
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/tone_clip.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_Mix(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const int frames = static_cast<int>(state.range(1));
  engine::AudioListener::SetVolume(1.f);
  engine::AudioMixer mixer(true);
  std::vector<engine::AudioClipPtr> clips;
  for (int i = 0; i < voices; ++i) {
    // Clips of different lengths, half of them looping, so loop wraps happen inside blocks.
    clips.push_back(engine::MakeToneClip(0.5 + 0.37 * i, 220.f + 55.f * i, 0.2f));
    mixer.Play(clips.back(), 0.8f, 0.6f, true);
  }
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  for (auto _ : state) {
    mixer.Mix(out.data(), frames);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  const double blockSeconds = static_cast<double>(frames) / engine::AudioMixer::kSampleRate;
  // An inverted rate is time / (value * iterations): the block's CPU time over 1% of its length.
  state.counters["core_percent"] =
      benchmark::Counter(blockSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
  state.counters["voices"] = voices;
}

BENCHMARK(BM_Mix)->Args({16, 256})->Args({16, 512})->Args({16, 1024})->Args({64, 512});

void BM_StartStopVoice(benchmark::State& state) {
  engine::AudioMixer mixer(true);
  auto clip = engine::MakeToneClip(0.2);
  for (auto _ : state) {
    auto v = mixer.Play(clip, 1.f, 1.f, false);
    mixer.Stop(v);
  }
}
BENCHMARK(BM_StartStopVoice);

}  // namespace

BENCHMARK_MAIN();
