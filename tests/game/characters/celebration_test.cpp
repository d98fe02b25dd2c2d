// The celebration at the end of a location: the location's animals together, hopping, with
// confetti, for its length or until a finger goes down; still under reduced motion.
#include "game/characters/celebration.h"

#include "tests/game/characters/character_fixture.h"

#include "engine/async/async_op.h"
#include "engine/core/engine.h"

#include "game/content/animal_config.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// Plays the celebration over three loaded animals and watches the children it puts under the
// animal and confetti objects. Start() launches it as a coroutine that sets `done` at the end, and
// Play() steps frames until then to measure the length. The tests compare both lengths, an early
// end by touch and the still form under reduced motion.
class CelebrationTest : public CharacterTest {
 protected:
  CelebrationTest() {
    view = &canvas->CreateChild("Celebration");
    view->GetTransform().SetSize({1920.f, 1080.f});
    animals = &view->CreateChild("Animals");
    confetti = &view->CreateChild("Confetti");
    confetti->GetTransform().SetSize({1920.f, 1080.f});
    view->SetActiveFlag(false);
    celebration =
        &canvas->Add<Celebration>(Celebration::Def{view, animals, confetti, nullptr, {}, {}});
    for (const char* id : {"Cow", "Fox", "Horse"})
      row.push_back(Store().Load<AnimalConfig>(std::string("Animals/") + id));
  }
  /// Starts the celebration of the row; `done` turns true when it is over.
  void Start(bool modeFinished) {
    done = false;
    // The lambda captures nothing and takes all as parameters: a coroutine keeps its parameters in
    // its frame, while captures would go with the temporary lambda at the end of this statement.
    // The celebration and the flag go in by reference and must outlive the operation.
    op = [](Celebration& c, std::vector<AnimalConfigPtr> a, bool m,
            bool& flag) -> engine::AsyncOp<> {
      auto play = c.Play(std::move(a), m);
      co_await play;
      flag = true;
    }(*celebration, row, modeFinished, done);
  }
  /// Plays it whole; returns the seconds it lasted (at most `seconds`).
  double Play(bool modeFinished, double seconds = 10.0) {
    Start(modeFinished);
    double t = 0.0;
    // The limit ends the loop if `done` never comes; the time returned then fails the comparison.
    while (!done && t < seconds) {
      Step();
      t += kStep;
    }
    return t;
  }
  float Height(int i) {
    return animals->Child(static_cast<std::size_t>(i))->GetTransform().AnchoredPosition().y;
  }

  engine::SceneObject* view = nullptr;
  engine::SceneObject* animals = nullptr;
  engine::SceneObject* confetti = nullptr;
  Celebration* celebration = nullptr;
  std::vector<AnimalConfigPtr> row;
  engine::AsyncOp<> op;
  bool done = false;
};

TEST_F(CelebrationTest, ALocationsLastsFourSecondsAModesSixAndBothClearUp) {
  EXPECT_NEAR(Play(false), Celebration::kLocationSeconds, 3 * kStep);
  EXPECT_FALSE(view->ActiveFlag());
  EXPECT_EQ(animals->ChildCount(), 0u);
  EXPECT_EQ(confetti->ChildCount(), 0u);
  // Played on the same component, so the first run must have left it ready for another.
  EXPECT_NEAR(Play(true), Celebration::kModeSeconds, 3 * kStep);
}

TEST_F(CelebrationTest, TheAnimalsHopUnderConfettiUntilAFingerGoesDown) {
  Start(false);
  ASSERT_TRUE(view->ActiveFlag());
  ASSERT_EQ(animals->ChildCount(), 3u) << "the location's animals together";
  EXPECT_EQ(static_cast<int>(confetti->ChildCount()), Celebration::kLocationConfetti);
  // Taken before any frame is stepped, as the height from which the hop is measured.
  const float rest = Height(0);
  StepSeconds(0.3);
  EXPECT_GT(Height(0), rest + 10.f) << "mid-hop";
  engine_.Input().Push({.phase = engine::PointerEvent::Phase::Down, .position = {10, 10}});
  Step(2);
  EXPECT_TRUE(done);
  EXPECT_FALSE(view->ActiveFlag());
}

TEST_F(CelebrationTest, UnderReducedMotionTheAnimalsStandStillWithoutConfetti) {
  // Set before Start(), so the celebration begins with it.
  engine_.Settings().reducedMotion = true;
  Start(true);
  const float rest = Height(1);
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(Height(1), rest);
  EXPECT_EQ(confetti->ChildCount(), 0u);
}

}  // namespace
}  // namespace game
