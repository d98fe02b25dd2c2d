// Cost of sound: the mixer in real time (mixing 16 voices must take at most 5% of one core; each
// iteration mixes one device block and "core_percent" is the CPU time of a block over the block's
// length), decoding a short clip whole, and streaming the music.
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/clip_stream.h"
#include "engine/audio/tone_clip.h"
#include "engine/store/detail/decoders.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string ReadAsset(const std::string& path) {
  std::ifstream in(std::string(PUZZLEZOO_ASSETS_DIR) + "/" + path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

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
  const double cpuStart = ThreadCpuSeconds();
  for (auto _ : state) {
    mixer.Mix(out.data(), frames);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  const double cpuPerBlock =
      (ThreadCpuSeconds() - cpuStart) / static_cast<double>(state.iterations());
  const double blockSeconds = static_cast<double>(frames) / engine::AudioMixer::kSampleRate;
  // A plain number, in percent of one core: CPU seconds of a block over the block's seconds.
  state.counters["core_percent"] = 100.0 * cpuPerBlock / blockSeconds;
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

// Decoding a spoken clip of the dog whole, from its file's bytes: the work the background decoder
// does per short clip. "x_realtime" is seconds of sound decoded per second.
void BM_DecodeShortClip(benchmark::State& state) {
  const std::string bytes = ReadAsset("Voices/en/Dog/correct_1.ogg");
  double seconds = 0.0;
  const double cpuStart = ThreadCpuSeconds();
  for (auto _ : state) {
    std::string error;
    auto clip = engine::detail::DecodeSound(bytes, "clip", error);
    if (!clip) {
      state.SkipWithError(("no clip: " + error).c_str());
      return;
    }
    benchmark::DoNotOptimize(clip->Samples().data());
    seconds = clip->Length();
  }
  const double cpu = ThreadCpuSeconds() - cpuStart;
  state.counters["clip_s"] = seconds;
  state.counters["x_realtime"] = seconds * static_cast<double>(state.iterations()) / cpu;
}
BENCHMARK(BM_DecodeShortClip)->Unit(benchmark::kMicrosecond);

// Loading a clip reads only its header: what a scene pays per clip while it is built.
void BM_LoadClipHeader(benchmark::State& state) {
  const std::string bytes = ReadAsset("Music/play.ogg");
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(engine::detail::DecodeSound(bytes, "music", error));
  }
}
BENCHMARK(BM_LoadClipHeader)->Unit(benchmark::kMicrosecond);

// The music streamed as it plays: one second of it decoded into a stream and taken out again
// per iteration. "core_percent" is the CPU of that second over one second.
void BM_StreamMusicSecond(benchmark::State& state) {
  std::string error;
  auto clip = engine::detail::DecodeSound(ReadAsset("Music/play.ogg"), "music", error);
  if (!clip || !clip->Streamed()) {
    state.SkipWithError("the music is not streamed");
    return;
  }
  engine::ClipStream stream(clip->OpenStream(), clip->Channels(), clip->Frames());
  std::vector<std::int16_t> out(1024 * 2);
  const double cpuStart = ThreadCpuSeconds();
  for (auto _ : state) {
    long taken = 0;
    while (taken < engine::AudioClip::kSampleRate) {
      stream.Fill();
      taken += stream.Take(out.data(), 1024);
    }
    benchmark::DoNotOptimize(out.data());
  }
  const double cpuPerSecond =
      (ThreadCpuSeconds() - cpuStart) / static_cast<double>(state.iterations());
  state.counters["core_percent"] = 100.0 * cpuPerSecond;
}
BENCHMARK(BM_StreamMusicSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
