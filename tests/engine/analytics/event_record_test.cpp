/*
 * Checks how recorded analytics events are summed up and deleted, using real files in a temporary
 * folder. The fixture installs the service with that folder as its data directory; events go in
 * through LogEvent, then the summary and delete functions work on the same service. No test
 * flushes in between, so a summary must already count events logged just before it.
 */
#include "engine/analytics/event_record.h"

#include "tests/common/engine_fixture.h"
#include "tests/common/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

class EventRecordTest : public testing_support::EngineTest {
 protected:
  // The body runs before temp_ is destroyed, so the service is withdrawn while its folder still
  // exists.
  ~EventRecordTest() override { engine_.Withdraw<Analytics>(); }
  Analytics& Make() {
    Analytics::Options o;
    o.dataDir = temp_.Path();
    return Analytics::Install(engine_, std::move(o));
  }
  testing_support::TempDir temp_;
};

// Both files, the older first; a cut line is skipped; the last events keep their order.
TEST_F(EventRecordTest, CountsByNameAndKeepsTheLastEvents) {
  // An ofstream does not create folders, so this comes first. The unnamed stream closes at the end
  // of its statement, leaving the older file complete before Make().
  fs::create_directories(temp_.Path() / "analytics");
  std::ofstream(temp_.Path() / "analytics" / "events.1.jsonl")
      << R"({"time":"T1","event":"Main_Menu"})"
      << "\n"
      << R"({"time":"T2","event":"World_Ma)"
      << "\n";
  Analytics& a = Make();
  a.LogEvent("World_Map");
  a.LogEvent("Main_Menu");
  const EventRecordSummary s = SummariseEventRecord(a, 2);
  // One whole older line plus two logged events make 3; asking for the last 2 leaves the T1 event
  // out of lastEvents.
  EXPECT_EQ(s.total, 3);
  EXPECT_EQ(s.countsByName.at("Main_Menu"), 2);
  EXPECT_EQ(s.countsByName.at("World_Map"), 1);
  ASSERT_EQ(s.lastEvents.size(), 2u);
  EXPECT_NE(s.lastEvents[0].find("World_Map"), std::string::npos);
  EXPECT_NE(s.lastEvents[1].find("Main_Menu"), std::string::npos);
}

// Deleting removes both files; the next event begins a new file with only itself.
TEST_F(EventRecordTest, DeletingRemovesEverythingAndRecordingGoesOn) {
  Analytics& a = Make();
  a.LogEvent("Main_Menu");
  ASSERT_EQ(SummariseEventRecord(a, 5).total, 1);
  EXPECT_TRUE(DeleteEventRecord(a));
  EXPECT_FALSE(fs::exists(temp_.Path() / "analytics" / "events.jsonl"));
  EXPECT_EQ(SummariseEventRecord(a, 5).total, 0);
  a.LogEvent("World_Map");
  const EventRecordSummary after = SummariseEventRecord(a, 5);
  EXPECT_EQ(after.total, 1);
  EXPECT_EQ(after.countsByName.count("Main_Menu"), 0u);
}

}  // namespace
}  // namespace engine
