/*
 * Maps keys to their script names and back through one table, searched in order by both functions.
 */
#include "engine/core/input.h"

#include <array>
#include <utility>

namespace engine {

namespace {
// A key without a row here reads as "?" and cannot be found by name.
constexpr std::array<std::pair<Key, std::string_view>, 9> kKeyNames{{
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Tab, "Tab"},
    {Key::BackTab, "BackTab"},
    {Key::Space, "Space"},
    {Key::Enter, "Enter"},
    {Key::Escape, "Escape"},
}};
}  // namespace

std::string_view KeyName(Key key) {
  for (const auto& [k, name] : kKeyNames)
    if (k == key) return name;
  return "?";
}

std::optional<Key> KeyNamed(std::string_view name) {
  for (const auto& [k, n] : kKeyNames)
    if (n == name) return k;
  return std::nullopt;
}

}  // namespace engine
