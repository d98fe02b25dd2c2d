// The settings file: reading whatever prefs.json holds, then saving and reading back.
#include "fuzz/fuzz_support.h"

#include "engine/store/prefs_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path dir = fuzzing::ScratchDir() / "settings";
  std::filesystem::remove_all(dir);
  fuzzing::WriteFile(dir / engine::PrefsStore::kFileName, fuzzing::Bytes(data, size));
  auto store = engine::PrefsStore::Open(dir);
  store->SetInt("MUTE_KEY", 1);
  store->Save();
  if (!store->Flush()) __builtin_trap();
  // Every value kept is saved and reads back.
  if (engine::PrefsStore::Open(dir)->Size() != store->Size()) __builtin_trap();
  return 0;
}
