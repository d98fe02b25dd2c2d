// Small helpers the characters share: uniform random picks from editor arrays.
#pragma once

#include "engine/core/engine.h"

#include <vector>

namespace game {

/// A uniformly drawn element of `items` from the engine's characters' generator (their picks come
/// as time passes and as the child plays, so they stay off the boards' generator), or null when
/// the array is empty (the caller then skips its step).
template <class T>
const T* PickRandom(engine::Engine& engine, const std::vector<T>& items) {
  if (items.empty()) return nullptr;
  const int i = engine.GetCharacterRandom().Index(static_cast<int>(items.size()));
  return &items[static_cast<std::size_t>(i)];
}

}  // namespace game
