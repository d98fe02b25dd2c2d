// The engine's one seeded random generator.
#pragma once

#include "engine/core/math.h"

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void Seed(std::uint64_t seed) { gen_.seed(seed); }

  /// Uniform integer in [0, count); 0 when count <= 0.
  int Index(int count);
  /// Uniform integer in [minInclusive, maxExclusive).
  int Range(int minInclusive, int maxExclusive);
  /// Uniform float in [0, 1].
  float Value();
  /// Uniform float in [min, max].
  float Range(float min, float max);
  /// Random colour with hue, saturation and value drawn uniformly from the given ranges.
  Color ColorHsv(float hueMin, float hueMax, float satMin, float satMax, float valMin,
                 float valMax);

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
