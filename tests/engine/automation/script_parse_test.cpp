// Errors in a script file are found, with their line number, before anything runs.
#include "tests/common/case_name.h"

#include "engine/automation/script_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// One script that must be refused as a whole. The expected text is searched for inside the error,
// so a row may leave out the file and line and pin only the wording that matters.
struct BadScript {
  const char* name;
  const char* text;
  const char* expected;  // part of the error
};

class ScriptParseErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptParseErrors, ReportTheLine) {
  std::string error;
  // Parse gets the script's text itself; "s.txt" is just the name that errors carry in front of
  // the line number.
  auto runner = engine::ScriptRunner::Parse(GetParam().text, "s.txt", error);
  // No runner at all comes back, even when the lines before the bad one are good, as in the
  // UnknownStep row.
  EXPECT_EQ(runner, nullptr);
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptParseErrors,
    ::testing::Values(
        BadScript{"UnknownStep", "wait 1\n# fine\njump A\n", "s.txt:3: unknown step 'jump'"},
        BadScript{"WaitWord", "wait soon\n", "s.txt:1: wait 'soon'"},
        BadScript{"WaitNegative", "wait -1\n", "s.txt:1:"},
        BadScript{"FractionOfFrames", "wait-frames 2.5\n", "s.txt:1: wait-frames '2.5'"},
        BadScript{"BadIndex", "\n\ntap A/B[x]\n", "s.txt:3: bad path 'A/B[x]'"},
        BadScript{"EmptyPathSegment", "tap A//B\n", "empty name"},
        BadScript{"DragToNothing", "drag A to\n", "s.txt:1: usage: drag"},
        BadScript{"DragByOneNumber", "drag A by 1\n", "usage: drag"},
        BadScript{"DragByWord", "drag A by 1 x\n", "not two numbers"},
        BadScript{"DragTimeNan", "drag A to B nan\n", "drag time 'nan'"},
        BadScript{"PrefWithoutValue", "expect-pref KEY\n", "usage: expect-pref"},
        BadScript{"SceneWithoutName", "expect-scene\n", "usage: expect-scene"},
        BadScript{"NegativeTimeScale", "timescale -2\n", "timescale '-2'"},
        BadScript{"UnclosedQuote", "tap \"A B\n", "unclosed quote"},
        BadScript{"LogWaitTooManyArgs", "wait-until-log \"x\" 1 2\n", "usage: wait-until-log"},
        BadScript{"QuitWithArgs", "quit now\n", "usage: quit"},
        // Numbers out of range are refused when the script loads, not met while it runs.
        BadScript{"FramesBeyondLong", "wait-frames 1e300\n", "s.txt:1: wait-frames '1e300'"},
        BadScript{"FramesInfinite", "wait-frames inf\n", "wait-frames 'inf'"},
        BadScript{"WaitBeyondADay", "wait 1e308\n", "wait '1e308'"},
        BadScript{"WaitBeyondDouble", "wait 1e400\n", "wait '1e400'"},
        BadScript{"TimeoutNan", "wait-until-active A nan\n", "timeout 'nan'"},
        BadScript{"DragByHuge", "drag A by 1e30 0\n", "not two numbers"},
        BadScript{"TimeScaleHuge", "timescale 1e30\n", "timescale '1e30'"},
        BadScript{"ControlBytesShownAsQuestionMarks", "jump\x1b[2J\n", "unknown step 'jump?[2J'"},
        BadScript{"FingerBeyondNine", "tap A finger 10\n", "finger '10' is not a whole number"},
        BadScript{"FingerFraction", "drag A to B finger 1.5\n", "finger '1.5'"},
        BadScript{"HoldWithoutPath", "hold finger 1\n", "usage: hold PATH"},
        BadScript{"LiftWithAPath", "lift A\n", "usage: lift"},
        BadScript{"MarkWithoutLabel", "mark\n", "usage: mark LABEL"},
        BadScript{"UnknownKey", "key F13\n", "unknown key 'F13'"},
        BadScript{"KeyHoldWithoutTime", "key Space hold\n", "usage: key NAME"},
        BadScript{"KeyHoldNegative", "key Space hold -1\n", "hold '-1'"},
        BadScript{"KeyUntilBadPath", "key Tab until A//B\n", "empty name"},
        BadScript{"KeyOtherWord", "key Tab for 3\n", "usage: key NAME"},
        BadScript{"FocusWithoutPath", "expect-focus\n", "usage: expect-focus"}),
    testing_support::NameMember());

TEST(ScriptParse, GoodScriptLoadsFromAFile) {
  const auto path = std::filesystem::temp_directory_path() / "pz_script_ok.txt";
  {
    // The inner block closes the stream, which flushes the text to disk before Load opens the
    // file.
    std::ofstream f(path);
    // Mixes the forms a script may use: a comment, a blank line, leading spaces, a quoted path,
    // unquoted words, a wildcard with an index and a negative offset. The steps are only loaded,
    // not run, so none of the named objects has to exist.
    f << "# comment\n\n  wait 0.5\nwait-frames 3\ntap \"Canvas/Play Button\"\n"
         "drag A/*[2] to B 0.2\ndrag A by -10 20\nexpect-log some text with spaces\n"
         "wait-until-log \"quoted\" 3\nexpect-pref MUTE_KEY 1\ndump-tree\nmark board\ntimescale "
         "0.5\nquit\n";
  }
  std::string error;
  auto runner = engine::ScriptRunner::Load(path.string(), error);
  EXPECT_NE(runner, nullptr) << error;
  std::filesystem::remove(path);
  // A file that cannot be opened gives null and a message, the same way a bad line does.
  EXPECT_EQ(engine::ScriptRunner::Load("/nonexistent/script.txt", error), nullptr);
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace

namespace {

// A step added twice to the tables would silently shadow the first one.
TEST(ScriptSteps, EveryKeywordNamesOneStep) {
  // Holds views, not copies, of the keywords; insert reports false in second when a keyword was
  // already there.
  std::set<std::string_view> seen;
  for (const engine::StepKind* kind : engine::AllStepKinds()) {
    EXPECT_TRUE(seen.insert(kind->keyword).second) << kind->keyword;
    EXPECT_TRUE(kind->parse && kind->run) << kind->keyword;
    // Compares addresses, so the lookup must return this very entry and not another one with an
    // equal keyword.
    EXPECT_EQ(engine::FindStepKind(kind->keyword), kind);
  }
  // The UnknownStep row above also relies on "jump" being no keyword; a real step of that name
  // would break both tests.
  EXPECT_EQ(engine::FindStepKind("jump"), nullptr);
}

}  // namespace
