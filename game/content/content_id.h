// Location and animal ids name their files (WorldMap/<id>.json, Animals/<id>/...). An id is a
// plain name, so that it can neither point into another folder nor name the same file a second
// way ("Map_Home.json" would load a second, separate copy of "Map_Home").
#pragma once

#include <string_view>

namespace game {

/// True when `id` is non-empty and only letters, digits, '_' and '-'.
constexpr bool IsPlainId(std::string_view id) {
  if (id.empty()) return false;
  for (const char c : id) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace game
