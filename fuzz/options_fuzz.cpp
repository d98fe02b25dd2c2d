// The command line: the input is the arguments, separated by NUL bytes.
#include "apps/puzzlezoo/options.h"
#include "fuzz/fuzz_support.h"

#include <vector>

// Trailing NULs add no argument, while two NULs in a row add an empty one: "a", NUL, NUL, "b"
// gives "a", "" and "b".
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string_view rest = fuzzing::Bytes(data, size);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\0');
    args.emplace_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  std::string error;
  const auto options = app::ParseOptions(args, error);
  // A refusal must come with a message; a silent one counts as a failure.
  if (!options && error.empty()) __builtin_trap();
  if (options && !(options->seconds < 0 || options->seconds <= app::kMaxSeconds)) __builtin_trap();
  return 0;
}
