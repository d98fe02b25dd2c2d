/*
 * Checks the event diary through what it leaves on disk: a test logs events, flushes, and reads
 * the file back as one JSON object a line. The fixture installs the service in the engine with a
 * clock that returns a member of the test, so time stamps and sessions move only when the test
 * moves that member. Events are queued, so a test must flush, or withdraw the service, before it
 * reads the file. Several tests first put a file, folder or link where the service wants to write,
 * and look at what becomes of it.
 */
#include "engine/analytics/analytics.h"

#include "tests/common/engine_fixture.h"
#include "tests/common/temp_dir.h"

#include "engine/analytics/analytics_names.h"
#include "engine/async/async_op.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A line that is not valid JSON, an empty one included, makes parse throw and so fails the test. A
// missing file gives an empty vector, so check the size before indexing.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

class AnalyticsTest : public testing_support::EngineTest {
 protected:
  // The service's clock reads now_ through `this`, and this class's members are destroyed before
  // the base's engine. Withdrawing the service here ends it while now_ and the temporary folder
  // still exist.
  ~AnalyticsTest() override { engine_.Withdraw<Analytics>(); }

  // The engine holds the service, so the reference is good until Withdraw. A small `rotateBytes`
  // makes the files rotate after a few events.
  Analytics& Make(std::size_t rotateBytes = EventFileWriter::kDefaultRotateBytes) {
    Analytics::Options o;
    o.dataDir = dir_;
    o.rotateBytes = rotateBytes;
    o.clock = [this] { return now_; };
    return Analytics::Install(engine_, std::move(o));
  }
  // Spelled out here and not asked of the service, so that the tests pin the place of the file.
  fs::path EventsFile() const { return dir_ / "analytics" / "events.jsonl"; }

  // Must stay declared before dir_, which is initialised from it.
  testing_support::TempDir temp_;
  fs::path dir_ = temp_ / "data";  // made by the code under test
  // 1798000000 seconds is 2026-12-23T04:26:40Z, the time and the session number that the tests
  // expect.
  std::chrono::system_clock::time_point now_ =
      std::chrono::system_clock::time_point(std::chrono::seconds(1798000000));
};

TEST_F(AnalyticsTest, EventsAreJsonLinesWithTimeSessionUserAndProperties) {
  Analytics& a = Make();
  a.LogEvent("Main_Menu");
  // Set between the two events and before the flush: the first line must still lack both, so an
  // event takes its user data when it is logged, not when it is written.
  a.SetUserProperty(AnalyticsNames::kUserPropertySignUpMethod, "Google");
  a.SetUserId("Android");
  // The half second shows that milliseconds are kept: 40.000 becomes 41.500.
  now_ += 1500ms;
  a.LogEvent(AnalyticsNames::kEventLogin);
  a.Flush();
  EXPECT_EQ(a.EventsFile(), EventsFile());
  const auto lines = ReadLines(EventsFile());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "Main_Menu");
  EXPECT_EQ(lines[0]["time"], "2026-12-23T04:26:40.000Z");
  EXPECT_TRUE(lines[0]["user_id"].is_null());
  EXPECT_TRUE(lines[0]["user_properties"].empty());
  EXPECT_EQ(lines[1]["event"], "login");
  EXPECT_EQ(lines[1]["time"], "2026-12-23T04:26:41.500Z");
  EXPECT_EQ(lines[1]["user_id"], "Android");
  EXPECT_EQ(lines[1]["user_properties"]["sign_up_method"], "Google");
  EXPECT_EQ(lines[0]["session_id"], 1798000000);
  EXPECT_EQ(lines[1]["session_id"], 1798000000);
}

TEST_F(AnalyticsTest, NamesThatNeedEscapingStayOneValidLine) {
  Analytics& a = Make();
  // The byte \xff is never valid in UTF-8, and the JSON library's dump throws on it unless told
  // otherwise.
  a.LogEvent("quote\" newline\n backslash\\ \xff");
  a.Flush();
  const auto lines = ReadLines(EventsFile());
  ASSERT_EQ(lines.size(), 1u);
  // The first 15 characters run up to and including the newline; how the bad byte is written is
  // left open.
  EXPECT_EQ(lines[0]["event"].get<std::string>().substr(0, 15), "quote\" newline\n");
}

struct SessionCase {
  std::chrono::seconds gap;
  bool newSession;
};

class AnalyticsSessionTest : public AnalyticsTest,
                             public ::testing::WithParamInterface<SessionCase> {};

TEST_P(AnalyticsSessionTest, ASessionEndsAfterTheTimeoutWithoutEvents) {
  Analytics& a = Make();
  a.SetSessionTimeout(30min);
  a.LogEvent("a");
  const auto first = a.SessionId();
  now_ += GetParam().gap;
  a.LogEvent("b");
  // The ids are compared with the flag, so a session that ends too early fails as well as one that
  // lasts too long.
  EXPECT_EQ(a.SessionId() != first, GetParam().newSession);
  a.Flush();
  const auto lines = ReadLines(EventsFile());
  EXPECT_EQ(lines[1]["session_id"], a.SessionId());
}

// The limit itself still belongs to the session: with a timeout of 30 minutes, a gap of 1800
// seconds keeps the id and 1801 changes it.
INSTANTIATE_TEST_SUITE_P(
    Gaps, AnalyticsSessionTest,
    ::testing::Values(SessionCase{10min, false}, SessionCase{30min, false},
                      SessionCase{30min + 1s, true}, SessionCase{-5min, true}),  // clock set back
    [](const ::testing::TestParamInfo<SessionCase>& i) {
      // A test name cannot hold a minus sign, so -5 minutes becomes "ClockSetBack300Seconds" and
      // 10 minutes "Gap600Seconds".
      const long s = static_cast<long>(i.param.gap.count());
      return (s < 0 ? "ClockSetBack" + std::to_string(-s) : "Gap" + std::to_string(s)) + "Seconds";
    });

TEST_F(AnalyticsTest, EventsKeepASessionAliveBeyondTheTimeout) {
  Analytics& a = Make();
  a.LogEvent("a");
  const auto first = a.SessionId();
  // Five gaps of 20 minutes make 100 in all, so the timeout must count from the latest event and
  // not from the session's start. No timeout is set here: the default must allow 20 minutes and
  // end at 31.
  for (int i = 0; i < 5; ++i) {
    now_ += 20min;
    a.LogEvent("b");
  }
  EXPECT_EQ(a.SessionId(), first);
  now_ += 31min;
  a.LogEvent("c");
  EXPECT_GT(a.SessionId(), first);
}

TEST_F(AnalyticsTest, RotationKeepsTheNewestEventsInAtMostTwoBoundedFiles) {
  Analytics& a = Make(2000);
  // Two files of 2000 bytes hold 4000, so any line longer than 20 bytes makes 200 events too many
  // and the oldest must go.
  for (int i = 0; i < 200; ++i) a.LogEvent("event_" + std::to_string(i));
  a.Flush();
  const fs::path folder = dir_ / "analytics";
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  // A directory iterator gives its entries in no fixed order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"events.1.jsonl", "events.jsonl"}));
  EXPECT_LE(fs::file_size(folder / "events.jsonl"), 2000u);
  EXPECT_LE(fs::file_size(folder / "events.1.jsonl"), 2000u);
  // The kept events are the newest ones, in order, across both files.
  auto lines = ReadLines(folder / "events.1.jsonl");
  for (auto& l : ReadLines(folder / "events.jsonl")) lines.push_back(l);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["event"], "event_199");
  // Skips the six characters of "event_", so "event_187" gives 187. From there the numbers must
  // rise by one, also across the join of the two files, so an event lost in a rotation shows up.
  const int firstKept = std::stoi(lines.front()["event"].get<std::string>().substr(6));
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i]["event"], "event_" + std::to_string(firstKept + static_cast<int>(i)));
}

// Something else at the older file's name: the rotation cannot keep the older events, and says
// so; what holds the name is left alone and the newest events go on.
TEST_F(AnalyticsTest, ARotationThatCannotKeepTheOlderEventsWarns) {
  const fs::path folder = dir_ / "analytics";
  fs::create_directories(folder / "events.1.jsonl");
  // The file inside matters: a folder that is not empty can be neither replaced by a rename nor
  // removed by a plain remove.
  std::ofstream(folder / "events.1.jsonl" / "keep.txt") << "keep me";
  Analytics& a = Make(2000);
  for (int i = 0; i < 40; ++i) a.LogEvent("event_" + std::to_string(i));
  a.Flush();
  // Gives the writer's warnings a frame to reach the log before they are read.
  Step();
  const auto warnings = log_.Lines(LogLevel::Warning);
  ASSERT_FALSE(warnings.empty());
  for (const auto& w : warnings) EXPECT_NE(w.find("events.1.jsonl"), std::string::npos) << w;
  EXPECT_NE(warnings[0].find("dropped"), std::string::npos) << warnings[0];
  EXPECT_TRUE(fs::exists(folder / "events.1.jsonl" / "keep.txt"));
  EXPECT_EQ(ReadLines(EventsFile()).back()["event"], "event_39");
}

TEST_F(AnalyticsTest, AppendsToTheFileOfAnEarlierRun) {
  {
    // The block keeps `a` from being used after Withdraw has destroyed the service. There is no
    // Flush, because the write on destruction is part of the test.
    Analytics& a = Make();
    a.LogEvent("first_run");
  }
  engine_.Withdraw<Analytics>();  // destroying the service writes what was queued
  Analytics& b = Make();
  b.LogEvent("second_run");
  b.Flush();
  const auto lines = ReadLines(EventsFile());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "first_run");
  EXPECT_EQ(lines[1]["event"], "second_run");
}

TEST_F(AnalyticsTest, ATornLastLineIsEndedBeforeNewEvents) {
  fs::create_directories(EventsFile().parent_path());
  // The second line has no newline at its end, as if a run had died while writing it.
  std::ofstream(EventsFile(), std::ios::binary) << R"({"event":"whole"})"
                                                << "\n"
                                                << R"({"time":"2026-12-23T08:1)";
  Analytics& a = Make();
  a.LogEvent("after_the_cut");
  a.Flush();
  // Read as plain text, since ReadLines would throw on the cut line.
  std::ifstream in(EventsFile());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], R"({"time":"2026-12-23T08:1)") << "the cut line stays alone on its line";
  EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "after_the_cut");
}

// The diary may be deleted or replaced while the game runs: later events go to a new file.
class AnalyticsFileGoneTest : public AnalyticsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AnalyticsFileGoneTest, LaterEventsBeginANewFile) {
  const bool replaced = GetParam();
  Analytics& a = Make();
  a.LogEvent("before");
  a.Flush();
  ASSERT_TRUE(fs::exists(EventsFile()));
  // On POSIX a file that is open lives on after its name is removed or taken over, so writing on
  // through an old handle would lose the events without an error. In the replaced case the path
  // still exists, so looking for the name alone would not notice the change.
  if (replaced) {
    const fs::path other = dir_ / "other.jsonl";
    std::ofstream(other) << R"({"event":"someone_elses"})"
                         << "\n";
    fs::rename(other, EventsFile());
  } else {
    fs::remove(EventsFile());
  }
  a.LogEvent("after");
  a.Flush();
  const auto lines = ReadLines(EventsFile());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["event"], "after");
  // The other file's line is kept and the new event follows it, which makes two; after a deletion
  // there is just the new one.
  EXPECT_EQ(lines.size(), replaced ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, AnalyticsFileGoneTest, ::testing::Values(false, true),
                         [](const auto& c) { return c.param ? "Replaced" : "Deleted"; });

TEST_F(AnalyticsTest, ALinkInPlaceOfTheDiaryIsReplacedNotAppendedTo) {
  const fs::path victim = dir_ / "victim.txt";
  fs::create_directories(EventsFile().parent_path());
  std::ofstream(victim) << "keep me";
  fs::create_symlink(victim, EventsFile());
  Analytics& a = Make();
  a.LogEvent("Main_Menu");
  a.Flush();
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
  // symlink_status looks at the link itself. Plain status would follow it to victim.txt and report
  // a regular file even if the link were still there.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(EventsFile())));
  const auto lines = ReadLines(EventsFile());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["event"], "Main_Menu");
}

TEST_F(AnalyticsTest, DisabledCollectionDropsEvents) {
  Analytics& a = Make();
  a.SetCollecting(false);
  a.LogEvent("dropped");
  // Collecting again must not bring back the earlier event: it is dropped when logged, not held.
  a.SetCollecting(true);
  a.LogEvent("kept");
  a.Flush();
  const auto lines = ReadLines(EventsFile());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "kept");
}

// A coroutine that writes through `out` when the check answers, so the service and the variable
// must both outlive the returned operation.
AsyncOp<> AwaitCheck(Analytics& a, DependencyStatus* out) { *out = co_await a.CheckDependencies(); }

TEST_F(AnalyticsTest, DependencyCheckRunsOnceAndAnswersOnTheMainThread) {
  Analytics& a = Make();
  // Both start with a value other than the expected one, so a check that never answers fails the
  // test.
  DependencyStatus first = DependencyStatus::UnavailableOther;
  DependencyStatus second = DependencyStatus::UnavailableOther;
  AsyncOp<> op1 = AwaitCheck(a, &first);
  AsyncOp<> op2 = AwaitCheck(a, &second);
  // Flush lets the background work finish and Step runs a frame in which the waiting coroutines
  // can resume. The limit of 100 turns a lost answer into a failure instead of a hang.
  for (int i = 0; i < 100 && !(op1.IsDone() && op2.IsDone()); ++i) {
    a.Flush();
    Step();
  }
  EXPECT_EQ(first, DependencyStatus::Available);
  EXPECT_EQ(second, DependencyStatus::Available);
  // Two callers waited, yet one check served both.
  EXPECT_EQ(a.DependencyChecksStarted(), 1);
  EXPECT_TRUE(fs::is_directory(dir_ / "analytics"));
  // The probe file is gone again.
  EXPECT_TRUE(fs::is_empty(dir_ / "analytics"));
}

// The failed check is the one report about the folder (the game logs it as one error line):
// events that cannot be written after it add no line.
TEST_F(AnalyticsTest, AFolderThatCannotBeCreatedAnswersUnavailableAndDropsEventsQuietly) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "analytics") << "a file where the folder should be";
  Analytics& a = Make();
  DependencyStatus status = DependencyStatus::Available;
  AsyncOp<> op = AwaitCheck(a, &status);
  a.LogEvent("one");
  a.LogEvent("two");
  a.Flush();
  Step();
  EXPECT_TRUE(op.IsDone());
  EXPECT_EQ(status, DependencyStatus::UnavailableInvalid);
  EXPECT_EQ(DependencyStatusName(status), "UnavailableInvalid");
  // The message is built only when the check fails, so Records()[0] is not touched while the list
  // is empty.
  EXPECT_TRUE(log_.Records().empty()) << log_.Records()[0].text;
}

TEST_F(AnalyticsTest, WithoutADataDirectoryEventsStayInMemory) {
  // Empty options mean no data folder: the lines are kept in the same JSON form, and the check
  // below answers within one frame without a Flush.
  Analytics& a = Analytics::Install(engine_, {});
  a.LogEvent("Main_Menu");
  EXPECT_TRUE(a.EventsFile().empty());
  ASSERT_EQ(a.MemoryLines().size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(a.MemoryLines()[0])["event"], "Main_Menu");
  DependencyStatus status = DependencyStatus::UnavailableOther;
  AsyncOp<> op = AwaitCheck(a, &status);
  Step();
  EXPECT_EQ(status, DependencyStatus::Available);
}

}  // namespace
}  // namespace engine
