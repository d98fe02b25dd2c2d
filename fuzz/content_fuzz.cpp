// Content files: a location and an animal read from the input, over a copy of the test content
// (pictures, sounds and skeletons the fuzzed file may name).
#include "fuzz/fuzz_support.h"

#include "engine/store/resource_store.h"

#include "game/content/animal_config.h"
#include "game/content/world_map_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path root = [] {
    const auto r = fuzzing::ScratchDir() / "content";
    std::filesystem::copy(PUZZLEZOO_TEST_DATA_DIR, r, std::filesystem::copy_options::recursive);
    return r;
  }();
  const std::string_view bytes = fuzzing::Bytes(data, size);
  fuzzing::WriteFile(root / "WorldMap/Map_Fuzz.json", bytes);
  fuzzing::WriteFile(root / "Animals/Fuzz.json", bytes);
  engine::ResourceStore store(root);
  game::WorldMapConfig::LoadAsset(store, "WorldMap/Map_Fuzz");
  if (auto animal = game::AnimalConfig::LoadAsset(store, "Animals/Fuzz")) {
    for (const auto& texture : store.LoadedTextures()) texture->Pixels();
  }
  return 0;
}
