// Cost of one frame of a skeleton: advancing its tracks, posing it and computing the matrices.
// Goal: a 20-bone skeleton with 3 active tracks in at most 5 µs per frame.
#include "engine/skeleton/animation_tracks.h"
#include "engine/skeleton/skeleton.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

// Appending avoids a false -Wrestrict of g++ 12 at -O3 on `"b" + std::to_string(i)`.
std::string Name(const char* prefix, int i) {
  std::string s(prefix);
  s.append(std::to_string(i));
  return s;
}

// A chain-and-fan skeleton of `bones` bones; every animation keys rotation and translation of
// every bone with 5 keys (linear, stepped and bezier segments mixed) plus a scale on every third.
engine::SkeletonDataPtr MakeSkeleton(int bones, int animations) {
  nlohmann::json doc;
  doc["bones"].push_back({{"name", "b0"}});
  for (int i = 1; i < bones; ++i)
    doc["bones"].push_back({{"name", Name("b", i)}, {"parent", Name("b", i / 2)}, {"x", 10}});
  for (int i = 0; i < bones; ++i)
    doc["layers"].push_back({{"name", Name("s", i)}, {"bone", Name("b", i)}});
  for (int a = 0; a < animations; ++a) {
    nlohmann::json anim{{"name", Name("a", a)}, {"duration", 1.0 + a * 0.25}};
    for (int i = 0; i < bones; ++i) {
      nlohmann::json rotate, translate, scale;
      for (int k = 0; k <= 4; ++k) {
        const double t = k * 0.25 * (1.0 + a * 0.25);
        nlohmann::json curve = k % 3 == 0   ? nlohmann::json("linear")
                               : k % 3 == 1 ? nlohmann::json("hold")
                                            : nlohmann::json::array({0.4, 0, 0.6, 1});
        rotate.push_back({{"time", t}, {"value", (k % 2 ? 15 : -15) + i}, {"curve", curve}});
        translate.push_back({{"time", t}, {"x", k}, {"y", -k}, {"curve", curve}});
        scale.push_back({{"time", t}, {"x", 1 + 0.05 * k}, {"y", 1}});
      }
      auto& b = anim["bones"][Name("b", i)];
      b["rotate"] = rotate;
      b["translate"] = translate;
      if (i % 3 == 0) b["scale"] = scale;
    }
    doc["animations"].push_back(anim);
  }
  return engine::SkeletonData::Parse(doc, nullptr, "bench");
}

void BM_SkeletonFrame(benchmark::State& st) {
  const int tracks = static_cast<int>(st.range(0));
  auto data = MakeSkeleton(20, 3);
  engine::Skeleton skeleton(data);
  engine::AnimationTracks state(data);
  for (int t = 0; t < tracks; ++t) state.Play(t, Name("a", t % 3), true);
  for (auto _ : st) {
    state.Update(1.f / 60.f);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransforms();
    benchmark::DoNotOptimize(skeleton.Bones().back().world);
  }
  st.SetLabel("20 bones");
}
BENCHMARK(BM_SkeletonFrame)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
