// include: another file's steps played in place, with ${NAME} values filled in, checked when the
// including script loads; failures inside name both lines.
#include "tests/common/engine_fixture.h"

#include "engine/automation/script_runner.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ScriptInclude : public testing_support::EngineTest {
 protected:
  ScriptInclude() {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "parts");
    Write("parts/level.txt", "wait-frames ${FRAMES}\nexpect-log ${WORD}\n");
    Write("parts/twice.txt", "include level.txt FRAMES=1 WORD=${WORD}\n");
    Write("parts/self.txt", "include self.txt\n");
  }
  ~ScriptInclude() override { fs::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
  }
  std::unique_ptr<engine::ScriptRunner> Load(const std::string& text, std::string& error) {
    Write("main.txt", text);
    return engine::ScriptRunner::Load((dir_ / "main.txt").string(), error);
  }
  /// Runs the script until it ends (at most 100 frames), with "alpha is here" in the log;
  /// returns the frames it took.
  int Run(engine::ScriptRunner& runner) {
    runner.SetOutput([](const std::string&) {});
    runner.Attach(engine_);
    engine::Log::Info("alpha is here");
    int frames = 0;
    while (!runner.Finished() && frames < 100) {
      Step();
      ++frames;
    }
    return frames;
  }

  fs::path dir_ = fs::temp_directory_path() / ("pz-include-" + std::to_string(::getpid()));
};

TEST_F(ScriptInclude, PlaysTheIncludedStepsInPlaceWithTheirValues) {
  std::string error;
  auto runner = Load(
      "include parts/level.txt FRAMES=3 WORD=alpha\ninclude parts/twice.txt WORD=zebra\nquit\n",
      error);
  ASSERT_NE(runner, nullptr) << error;
  const int frames = Run(*runner);
  EXPECT_GE(frames, 4);
  EXPECT_LE(frames, 7);
  ASSERT_EQ(runner->Failures().size(), 1u);
  // The include's line, then the line in the included file (two files deep).
  EXPECT_NE(
      runner->Failures()[0].find("main.txt:2: parts/twice.txt:1: level.txt:2: expect-log zebra"),
      std::string::npos)
      << runner->Failures()[0];
  EXPECT_EQ(runner->ExitCode(), 1);
}

TEST_F(ScriptInclude, BadIncludesAreFoundWhenTheScriptLoads) {
  struct Case {
    const char* text;
    const char* expected;
  };
  for (const Case& c :
       {Case{"wait 1\ninclude parts/none.txt\n", "none.txt: cannot open the script"},
        Case{"include parts/level.txt FRAMES=2\n", "no value for ${WORD}"},
        Case{"include parts/level.txt FRAMES\n", "'FRAMES' is not NAME=VALUE"},
        Case{"include parts/level.txt FRAMES=x WORD=a\n", "level.txt:1: wait-frames"},
        Case{"include parts/self.txt\n", "nested deeper than 8"},
        Case{"include\n", "usage: include FILE"}}) {
    std::string error;
    EXPECT_EQ(Load(c.text, error), nullptr) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave " << error;
  }
}

// A file outside the script's folder is never read: the error names it, and none of its words.
TEST_F(ScriptInclude, AFileOutsideTheScriptsFolderIsRefusedUnread) {
  const fs::path secret = dir_.parent_path() / ("pz-secret-" + std::to_string(::getpid()));
  std::ofstream(secret) << "hidden words\n";
  fs::create_symlink(secret, dir_ / "parts/link.txt");
  for (const std::string& name :
       {"../" + secret.filename().string(), secret.string(), std::string("parts/link.txt")}) {
    std::string error;
    EXPECT_EQ(Load("include " + name + "\n", error), nullptr) << name;
    EXPECT_NE(error.find(name + "' is outside the script's folder"), std::string::npos) << error;
    EXPECT_EQ(error.find("hidden"), std::string::npos) << error;
  }
  fs::remove(secret);
}

}  // namespace
