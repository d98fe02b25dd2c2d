/*
 * Derives integers, floats and colours from one 64-bit Mersenne Twister, so a seed reproduces
 * results only if the draws happen in the same order.
 */
#include "engine/core/random.h"

namespace engine {

int Random::Index(int count) {
  if (count <= 0) return 0;
  return static_cast<int>(gen_() % static_cast<std::uint64_t>(count));
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty or reversed range gives minInclusive without drawing: Range(5, 5) is 5.
  return minInclusive + Index(maxExclusive - minInclusive);
}

float Random::Value() {
  // 24 random bits over [0, 2^24] inclusive of both ends.
  return static_cast<float>(gen_() % ((1u << 24) + 1)) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) { return Lerp(min, max, Value()); }

Color Random::ColorHsv(float hueMin, float hueMax, float satMin, float satMax, float valMin,
                       float valMax) {
  // Named locals fix the draw order, which C++ leaves open for function arguments.
  const float h = Range(hueMin, hueMax);
  const float s = Range(satMin, satMax);
  const float v = Range(valMin, valMax);
  return Color::FromHsv(h, s, v);
}

}  // namespace engine
