#include "engine/backend/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PacerRow {
  const char* name;
  double period;
  std::vector<double> nows;    // the clock at each call
  std::vector<double> sleeps;  // what each call answers
};

class FramePacerTable : public ::testing::TestWithParam<PacerRow> {};

TEST_P(FramePacerTable, SleepsUntilTheNextDueTime) {
  const PacerRow& row = GetParam();
  engine::FramePacer pacer;
  ASSERT_EQ(row.nows.size(), row.sleeps.size());
  for (std::size_t i = 0; i < row.nows.size(); ++i)
    EXPECT_NEAR(pacer.SleepBefore(row.nows[i], row.period), row.sleeps[i], 1e-9) << "call " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FramePacerTable,
    ::testing::Values(
        // Frames that take 4 ms sleep the rest of the 10 ms period.
        PacerRow{"steady", 0.010, {0.0, 0.004, 0.014, 0.024}, {0.0, 0.006, 0.006, 0.006}},
        // Waking 1 ms late (0.011 instead of 0.010) shortens the next sleep, so the average rate
        // holds.
        PacerRow{"late_wake", 0.010, {0.0, 0.004, 0.0145}, {0.0, 0.006, 0.0055}},
        // A frame that ran over by less than a period: the next ones run at once until the loop is
        // back on its schedule.
        PacerRow{"slightly_behind", 0.010, {0.0, 0.015, 0.022, 0.025}, {0.0, 0.0, 0.0, 0.005}},
        // A stall of many periods restarts from now instead of bursting to catch up.
        PacerRow{"stall", 0.010, {0.0, 1.0, 1.002}, {0.0, 0.0, 0.008}},
        // No period: never sleeps.
        PacerRow{"unpaced", 0.0, {0.0, 0.001, 0.002}, {0.0, 0.0, 0.0}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FramePacer, ResyncCountsFromTheGivenTime) {
  engine::FramePacer pacer;
  EXPECT_EQ(pacer.SleepBefore(0.0, 0.01), 0.0);
  pacer.Resync(0.5);  // vsync paced a frame at 0.5
  EXPECT_NEAR(pacer.SleepBefore(0.503, 0.01), 0.007, 1e-9);
}

}  // namespace
