// Speed of the stores: one settings write saved to disk, and loading a location cold and cached
// (pictures decode when first drawn; a separate figure adds decoding them all).
#include "engine/core/engine.h"
#include "engine/store/prefs_store.h"
#include "engine/store/resource_store.h"

#include "game/content/world_map_config.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdlib.h>
#include <string>

namespace {

namespace fs = std::filesystem;

// The shipped content when it is there, else the test content (both have a 7-animal location).
std::pair<fs::path, std::string> SevenAnimalLocation() {
  if (fs::exists(fs::path(PUZZLEZOO_ASSETS_DIR) / "WorldMap/Map_Garden.json")) {
    return {PUZZLEZOO_ASSETS_DIR, "Map_Garden"};
  }
  return {PUZZLEZOO_TEST_DATA_DIR, "Map_Seven"};
}

void BM_PrefsSetAndSave200Keys(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "pz-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const fs::path dir = pattern;
  auto store = engine::PrefsStore::Open(dir);
  for (int i = 0; i < 198; ++i) {
    store->SetInt("animal_unlocked:Game_Mode_1_Map_Home_Animal" + std::to_string(i), 1);
  }
  store->SetString("SelectedLocationKey", "Map_Home");
  int n = 0;
  for (auto _ : state) {
    store->SetInt("world_unlocked:Map_Garden", ++n);
    store->Save();
    benchmark::DoNotOptimize(store->Flush());  // until the file is on disk
  }
  state.counters["keys"] = static_cast<double>(store->Size());
  fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSetAndSave200Keys)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LoadLocationCold(benchmark::State& state) {
  const auto [root, id] = SevenAnimalLocation();
  std::size_t animals = 0;
  for (auto _ : state) {
    engine::ResourceStore store(root);
    auto location = store.Load<game::WorldMapConfig>("WorldMap/" + id);
    if (!location) {
      state.SkipWithError("location did not load");
      return;
    }
    animals = location->Animals().size();
    benchmark::DoNotOptimize(location);
  }
  state.counters["animals"] = static_cast<double>(animals);
  state.SetLabel(id);
}
BENCHMARK(BM_LoadLocationCold)->Unit(benchmark::kMillisecond);

// Pictures decode when first drawn: the cold load above does not include that. This one adds
// decoding every picture the location loaded, which is what its first frames pay (a scene shows
// only some of them; mode 0 never shows the animals' parts).
void BM_LoadLocationColdAndDecodeAllPictures(benchmark::State& state) {
  const auto [root, id] = SevenAnimalLocation();
  std::size_t pictures = 0;
  double bytes = 0;
  for (auto _ : state) {
    engine::ResourceStore store(root);
    auto location = store.Load<game::WorldMapConfig>("WorldMap/" + id);
    if (!location) {
      state.SkipWithError("location did not load");
      return;
    }
    const auto textures = store.LoadedTextures();
    pictures = textures.size();
    bytes = 0;
    for (const auto& t : textures) bytes += static_cast<double>(t->Pixels().size());
    benchmark::DoNotOptimize(location);
  }
  state.counters["pictures"] = static_cast<double>(pictures);
  state.counters["decoded_MB"] = bytes / 1e6;
  state.SetLabel(id);
}
BENCHMARK(BM_LoadLocationColdAndDecodeAllPictures)->Unit(benchmark::kMillisecond);

void BM_LoadLocationCached(benchmark::State& state) {
  const auto [root, id] = SevenAnimalLocation();
  engine::Engine engine;
  engine.Provide(std::make_shared<engine::ResourceStore>(root));
  if (!game::WorldMapConfig::Load(id)) {
    state.SkipWithError("location did not load");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(game::WorldMapConfig::Load(id));
  state.SetLabel(id);
}
BENCHMARK(BM_LoadLocationCached)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
