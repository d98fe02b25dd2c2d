// A demo of the guide dog with the test figure: walk-in, right, wrong, wait, clap and walk-out,
// one screenshot per stage. The test run writes them to a temporary folder; to look at them, name
// a folder in PUZZLEZOO_DEMO_DIR:
//   PUZZLEZOO_DEMO_DIR=/tmp/dog test_game_characters --gtest_filter='DogDemo*'
#include "tests/common/temp_dir.h"
#include "tests/game/characters/character_fixture.h"

#include "engine/automation/screenshot.h"
#include "engine/ui/image.h"

#include "game/characters/dog_animation_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace game {
namespace {

class DogDemo : public CharacterTest {};

TEST_F(DogDemo, WalkInRightWrongWaitClapWalkOut) {
  testing_support::TempDir temp;
  // An unset variable and an empty one both fall back to the temporary folder. TempDir is made
  // either way, at the top of the test, so its folder lasts until the final screenshot is written.
  const char* named = std::getenv("PUZZLEZOO_DEMO_DIR");
  const std::string dir = named && *named ? named : temp.Path().string();
  // Makes missing parent folders too and accepts a folder that is already there, so the same named
  // folder can be used run after run.
  std::filesystem::create_directories(dir);
  engine_.Settings().screenWidth = 640;
  engine_.Settings().screenHeight = 360;
  canvas->Get<engine::Canvas>()->ApplyScreen();  // before anything is placed on it

  auto& backdrop = canvas->CreateChild("Backdrop").Add<engine::Image>();
  backdrop.GetTransform().SetSize({4000, 4000});
  backdrop.SetColor({0.80f, 0.92f, 0.80f, 1.f});
  // On a screen 640 wide, 320 is the middle, 800 lies past the right edge and -200 past the left
  // one, so the dog comes in from the right and leaves to the left.
  engine::SceneObject& enter = Anchor("Enter", {800, 40});
  engine::SceneObject& play = Anchor("Play", {320, 40});
  engine::SceneObject& exit = Anchor("Exit", {-200, 40});
  engine::SceneObject& dogObject = canvas->CreateChild("Dog");
  auto& playView = MakeView(dogObject, "Play", "test_dog");
  auto& startEndView = MakeView(dogObject, "StartEnd", "test_dog");
  auto& audio = dogObject.Add<engine::AudioSource>();
  // The clap and the walk are looked up in the play view as well; both views are built from the
  // same "test_dog".
  auto ref = [&](const char* n) { return playView.FindAnimation(n); };
  DogAnimationController::Def d;
  d.playSkeletonView = &playView;
  d.startEndSkeletonView = &startEndView;
  d.idleAnimations = {ref("Idle_1"), ref("Idle_2")};
  d.correctAnimations = {ref("Correct_1")};
  d.wrongAnimations = {ref("Wrong_2")};
  d.openBoardAnimation = ref("OpenBoard");
  d.waitAnimation = ref("Wait");
  d.clapHandAnimation = ref("Clap");
  d.moveOutAnimation = ref("Walk");
  d.playAnchor = &play;
  d.exitAnchor = &exit;
  d.enterAnchor = &enter;
  d.audioSource = &audio;
  d.correctSounds = {Clip("beep_short")};
  d.wrongSounds = {Clip("beep_half")};
  d.completeLevelSounds = {Clip("beep_long")};
  d.moveInSounds = {Clip("beep_short")};
  auto& dog = dogObject.Add<DogAnimationController>(std::move(d));
  Step();

  // A failed write is an EXPECT, so the later stages still run and get their pictures. The leading
  // digit in each name keeps the files in stage order.
  auto shot = [&](const char* name) {
    const std::string path = dir + "/" + name + ".png";
    EXPECT_TRUE(engine::SaveScreenshot(engine_, path)) << path;
  };
  dog.SetEnterPosition();
  dog.PlayMoveIn();
  // The picture is taken 0.8 s into the walk, while the dog is still on its way; another 0.7 s
  // passes before it is put at the play anchor.
  StepSeconds(0.8);
  shot("1_walk_in");
  StepSeconds(0.7);
  dog.SetPlayPosition();
  dog.PlayOpenBoard();
  StepSeconds(1.0);
  dog.PlayCorrect();
  StepSeconds(0.3);
  shot("2_right");
  StepSeconds(1.0);
  dog.PlayWrong();
  StepSeconds(0.35);
  shot("3_wrong");
  StepSeconds(1.0);
  dog.PlayWait();
  StepSeconds(0.5);
  shot("4_wait");
  dog.StopWait();
  dog.PlayClapHand();
  StepSeconds(0.1);
  shot("5_clap");
  EXPECT_EQ(dog.AnimVisibleState().Value(), DogAnimationController::State::startEnd);
  dog.PlayMoveOut();
  StepSeconds(1.0);
  shot("6_walk_out");
  // With the 1.0 s before the picture, the walk-out has had 3.0 s to bring the dog to the exit
  // anchor.
  StepSeconds(2.0);
  EXPECT_TRUE(Near(Pos(dogObject), Pos(exit)));
}

}  // namespace
}  // namespace game
