/*
 * Scans the text once, dropping what is not a letter or digit and capitalising the first character
 * kept after such a gap.
 */
#include "tests/common/case_name.h"

#include <cctype>

namespace testing_support {

std::string CaseName(std::string_view text) {
  std::string name;
  bool wordStart = true;
  for (const char c : text) {
    // isalnum and toupper are undefined for negative char values.
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u)) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(u)) : c;
    wordStart = false;
  }
  return name;
}

}  // namespace testing_support
