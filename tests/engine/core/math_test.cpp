/*
 * Checks RoundHalfAway against std::lround, first on hand-picked edge values, then on seeded
 * random ones.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace engine {
namespace {

// The pixel loops' rounding must give what the library's does, halves and near-halves included.
TEST(RoundHalfAway, GivesWhatTheLibrarysRoundingGives) {
  // Adding 0.5 to 0.49999999999999994 gives 1.0 in a double, so a plain floor(v + 0.5) would
  // return 1 here instead of 0.
  for (const double v : {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994,
                         -0.49999999999999994, 1.4999999999999998, 3.0000000000000004, 65535.5,
                         -65535.5, 123456789.5, -2147483646.5, 1e-300})
    EXPECT_EQ(RoundHalfAway(v), std::lround(v)) << v;
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> spread(-2e9, 2e9);
  for (int i = 0; i < 100000; ++i) {
    const double v = spread(random) / 65536.0 * (i % 7 == 0 ? 65536.0 : 1.0);
    ASSERT_EQ(RoundHalfAway(v), std::lround(v)) << v;
    // floor(v) + 0.5 is an exact half: -2.3 gives -2.5, which must become -3.
    ASSERT_EQ(RoundHalfAway(std::floor(v) + 0.5), std::lround(std::floor(v) + 0.5)) << v;
  }
}

}  // namespace
}  // namespace engine
