#include "engine/core/type_name.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace engine {
namespace {
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
}  // namespace

// Walks the name keeping the last <length><identifier> met at the top of the class's own name
// (alone, or directly inside its N...E qualification). Template arguments, function types, local
// names' functions, packs and expressions open a level that their 'E' closes, so identifiers inside
// them never count; literals, back-references (S0_), standard short forms (St), discriminators
// (_0) and ABI tags (B5cxx11) carry no name of the class.
std::string ShortTypeName(const char* mangled) {
  const std::string_view name(mangled);
  std::string_view last;
  int depth = 0;  // the outer N counts 1, every other open level 2
  std::size_t i = 0;
  const auto readLength = [&]() {
    std::size_t length = 0;
    while (i < name.size() && IsDigit(name[i]))
      length = length * 10 + static_cast<std::size_t>(name[i++] - '0');
    return length;
  };
  while (i < name.size()) {
    const char c = name[i];
    if (IsDigit(c)) {
      const std::size_t length = readLength();
      if (length == 0 || length > name.size() - i) return std::string(name);
      if (depth <= 1) last = name.substr(i, length);
      i += length;
    } else if (c == 'B' && i + 1 < name.size() && IsDigit(name[i + 1])) {
      ++i;
      const std::size_t length = readLength();
      i += length;
    } else if (c == 'N') {
      depth += depth == 0 ? 1 : 2;
      ++i;
    } else if (std::strchr("IZFJX", c)) {
      depth += 2;
      ++i;
    } else if (c == 'E') {
      depth -= depth == 1 ? 1 : 2;
      if (depth < 0) return std::string(name);
      ++i;
    } else if (c == 'L') {
      while (i < name.size() && name[i] != 'E') ++i;
      ++i;
    } else if (c == 'S' && i + 1 < name.size() &&
               !std::islower(static_cast<unsigned char>(name[i + 1]))) {
      while (i < name.size() && name[i] != '_') ++i;
      ++i;
    } else if (c == '_') {
      ++i;
      while (i < name.size() && (IsDigit(name[i]) || name[i] == '_')) ++i;
    } else {
      ++i;
    }
  }
  if (last.empty() || depth != 0) return std::string(name);
  return std::string(last);
}

}  // namespace engine
