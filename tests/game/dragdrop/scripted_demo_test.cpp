// The automation driver plays the demo scene through real pointer records.
#include "tests/common/engine_fixture.h"
#include "tests/game/dragdrop/demo_scene.h"

#include "engine/automation/script_runner.h"
#include "engine/core/scene_object.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Loads the demo scene before each test and plays a text script against it. In these tests the
// runner writes a line for each failed command, so the size of `output_` is the number of
// failures.
class ScriptedDemo : public testing_support::EngineTest {
 protected:
  ScriptedDemo() { LoadScene("Demo", dragdrop_test::BuildDragDemo); }

  /// Runs `script` to its end (at most `maxFrames` frames); returns the runner.
  std::unique_ptr<engine::ScriptRunner> Play(const std::string& script, int maxFrames = 3000) {
    std::string error;
    auto runner = engine::ScriptRunner::Parse(script, "demo.txt", error);
    EXPECT_TRUE(runner) << error;
    // A script that does not parse gives null, which is why callers assert on the runner before
    // reading its exit code.
    if (!runner) return nullptr;
    runner->SetOutput([this](const std::string& line) { output_.push_back(line); });
    runner->Attach(engine_);
    // The cap keeps a script that never ends from hanging the test; the check after the loop then
    // reports it.
    for (int i = 0; i < maxFrames && !runner->Finished(); ++i) Step();
    EXPECT_TRUE(runner->Finished());
    return runner;
  }

  engine::Vec2 Anchored(const std::string& path) {
    // The path must exist, since the result of Find is used untested. The position is relative to
    // the parent, which is enough to compare an object with itself.
    return CurrentScene().Find(path)->GetTransform().AnchoredPosition();
  }

  std::vector<std::string> output_;
};

TEST_F(ScriptedDemo, DragOntoTheRightTargetMatches) {
  auto runner = Play(R"(# a right drop
wait-frames 2
drag Canvas/Pieces/Piece_0 to Canvas/Targets/Target_0
expect-log Demo match Piece_0
expect-inactive Canvas/Pieces/Piece_0
expect-active Canvas/Pieces/*[1]
)");
  ASSERT_TRUE(runner);
  EXPECT_EQ(runner->ExitCode(), 0) << (output_.empty() ? "" : output_[0]);
  // The script has no quit command, so reaching its end is itself what asks the engine to stop.
  EXPECT_TRUE(engine_.QuitRequested());
}

// One finger rests on a piece while another drags a second piece home: both drops are the
// child's, and the resting finger neither blocks nor moves anything.
TEST_F(ScriptedDemo, AFingerHeldOnOnePieceWhileAnotherDragsASecond) {
  const engine::Vec2 held = Anchored("Canvas/Pieces/Piece_1");
  auto runner = Play(R"(
hold Canvas/Pieces/Piece_1 finger 1
drag Canvas/Pieces/Piece_0 to Canvas/Targets/Target_0 finger 2
expect-log Demo match Piece_0
lift finger 1
lift finger 1
)");
  ASSERT_TRUE(runner);
  EXPECT_EQ(Anchored("Canvas/Pieces/Piece_1"), held);
  // An ASSERT, because the next line indexes output_[0].
  ASSERT_EQ(output_.size(), 1u) << "only the second lift fails";
  EXPECT_NE(output_[0].find("finger 1 is not held down"), std::string::npos) << output_[0];
}

TEST_F(ScriptedDemo, WrongDropMissesAndFliesBack) {
  const engine::Vec2 start = Anchored("Canvas/Pieces/Piece_1");
  // Target_2 lies 300 from Target_1, where this piece belongs, far beyond the matching distance of
  // 80. The 0.6 s wait outlasts the 0.5 s flight, so the last short drag finds the piece at home.
  auto runner = Play(R"(
drag Canvas/Pieces/Piece_1 to Canvas/Targets/Target_2 0.3
wait-until-log "Demo miss Piece_1" 1
wait 0.6
expect-active Canvas/Pieces/Piece_1
drag Canvas/Pieces/Piece_1 by 0 5
)");
  ASSERT_TRUE(runner);
  EXPECT_EQ(runner->ExitCode(), 0) << (output_.empty() ? "" : output_[0]);
  EXPECT_FALSE(log_.Contains("Demo match"));
  const engine::Vec2 end = Anchored("Canvas/Pieces/Piece_1");
  EXPECT_NEAR(end.x, start.x, 1e-3f) << "back where the drag began";
  EXPECT_NEAR(end.y, start.y, 1e-3f) << "a 5 px drag is below the threshold and moves nothing";
}

TEST_F(ScriptedDemo, TapClicksTheButtonAndFailuresNameTheirLine) {
  auto runner = Play(R"(tap Canvas/Button
expect-log Demo button clicked
expect-inactive Canvas/Button
tap Canvas/Nowhere
expect-log never written
timescale 0
wait-until-active Canvas/Gone 0.2
quit
expect-log not reached
)");
  ASSERT_TRUE(runner);
  // The code is 1 although four commands fail: it signals failure and is not a count.
  EXPECT_EQ(runner->ExitCode(), 1);
  ASSERT_EQ(output_.size(), 4u);
  EXPECT_NE(output_[0].find("demo.txt:3:"), std::string::npos) << output_[0];
  EXPECT_NE(output_[0].find("is active"), std::string::npos);
  EXPECT_NE(output_[1].find("demo.txt:4:"), std::string::npos) << output_[1];
  EXPECT_NE(output_[1].find("no object"), std::string::npos);
  EXPECT_NE(output_[2].find("demo.txt:5:"), std::string::npos);
  EXPECT_NE(output_[3].find("demo.txt:7:"), std::string::npos) << "timeouts run on unscaled time";
  EXPECT_EQ(log_.Count("Demo button clicked"), 1);
}

TEST_F(ScriptedDemo, ScreenshotWritesAPicture) {
  const auto path = std::filesystem::temp_directory_path() / "pz_demo_shot.png";
  // Removes a picture left by an earlier run, which could otherwise satisfy the size check.
  std::filesystem::remove(path);
  auto runner = Play(
      "drag Canvas/Pieces/Piece_2 to Canvas/Targets/Target_2\n"
      "screenshot " +
      path.string() + "\n");
  ASSERT_TRUE(runner);
  EXPECT_EQ(runner->ExitCode(), 0);
  // This overload of file_size throws when the file is missing, which also fails the test. The
  // bound only rules out an empty or stub file; the picture's content is not checked.
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
