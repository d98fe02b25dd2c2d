// Automation scripts: every line parsed and checked before anything runs.
#include "fuzz/fuzz_support.h"

#include "engine/automation/script_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto runner =
      engine::ScriptRunner::Parse(std::string(fuzzing::Bytes(data, size)), "fuzz.txt", error);
  // A refused script says why in one line without control bytes.
  if (!runner && (error.empty() || engine::Printable(error) != error)) __builtin_trap();
  return 0;
}
