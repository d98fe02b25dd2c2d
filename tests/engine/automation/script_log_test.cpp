// The log steps over a long run: what they look for is kept, the rest of the log is not.
#include "tests/common/engine_fixture.h"

#include "engine/automation/script_runner.h"
#include "engine/automation/script_step.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ScriptLog : public testing_support::EngineTest {};

TEST_F(ScriptLog, AnHourOfLogLinesKeepsTheRunnersMemoryBoundedAndTheStepsRight) {
  std::string error;
  auto runner = engine::ScriptRunner::Parse(
      "wait-until-log \"omega\" 1000\nexpect-log alpha\nexpect-no-log gamma\nexpect-log beta\n",
      "long.txt", error);
  ASSERT_TRUE(runner) << error;
  std::vector<std::string> out;
  runner->SetOutput([&](const std::string& line) { out.push_back(line); });
  runner->Attach(engine_);
  engine::Log::Info("alpha once");
  // Lines no step looks for, and lines an expect step looks for that the wait does not take.
  for (int i = 0; i < 20000; ++i) {
    engine::Log::Info("frame " + std::to_string(i) + " drawn");
    if (i % 4 == 0) engine::Log::Info("beta " + std::to_string(i));
  }
  Step();
  EXPECT_LE(runner->KeptLogLines(), engine::ScriptContext::kMaxKeptLogLines);
  EXPECT_FALSE(runner->Finished());
  engine::Log::Info("omega at last");
  for (int i = 0; i < 3 && !runner->Finished(); ++i) Step();
  EXPECT_TRUE(runner->Finished()) << testing::PrintToString(out);
  EXPECT_EQ(runner->ExitCode(), 0) << testing::PrintToString(out);
}

}  // namespace
