// The mode 0 board as the "Game_Mode_0" scene lays it out, with the shipped content, driven by
// real pointer records.
#include "tests/common/engine_fixture.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/prefs_store.h"
#include "engine/store/resource_store.h"
#include "engine/ui/image.h"

#include "game/characters/dog_animation_controller.h"
#include "game/dragdrop/drag_drop_item_scale.h"
#include "game/modes/board/idle_hint.h"
#include "game/modes/mode0/drag_animal_task_controller.h"
#include "game/scenes/scenes.h"
#include "game/worldmap/world_map_controller.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using engine::SceneObject;
using engine::Vec2;
using game::DragAnimalTaskController;

// The children of this object are the cards of the current level, and child 0 is the right one.
constexpr const char* kCards = "Canvas/PlayArea/BoardBackgrounds/DragBoard/Cards";
constexpr const char* kTargets = "Canvas/PlayArea/BoardBackgrounds/DropBoard/Targets";

class Mode0Board : public testing_support::EngineTest {
 protected:
  // The scene is loaded here, but the board opens only later, so tests call WaitForBoard first.
  // The board pointer stays valid from level to level, since the scene is not reloaded between
  // them.
  Mode0Board() {
    engine_.Provide(std::make_shared<engine::PrefsStore>());
    engine_.Provide(std::make_shared<engine::ResourceStore>(PUZZLEZOO_ASSETS_DIR));
    game::WorldMapController::SetSelectedWorldMap("Map_Home");
    game::WorldMapController::SetSelectedStartAnimal("");
    game::WorldMapController::SetDesiredGameScene("Game_Mode_0");
    LoadScene("Game_Mode_0", game::scenes::BuildGameMode0);
    board = engine_.Scenes().FindComponent<DragAnimalTaskController>();
  }

  SceneObject* Find(const std::string& path) { return CurrentScene().Find(path); }
  SceneObject* Card(int i) {
    SceneObject* cards = Find(kCards);
    return cards && i < static_cast<int>(cards->ChildCount()) ? cards->Child(i) : nullptr;
  }
  SceneObject* Target() { return Find(std::string(kTargets) + "/AnimalTarget"); }
  static bool Near(Vec2 a, Vec2 b, float eps = 1.f) { return Vec2::Distance(a, b) <= eps; }
  bool Active(const std::string& path) {
    SceneObject* o = Find(path);
    return o && o->ActiveInTree();
  }
  /// Runs frames until the board has opened (at most `seconds`); returns the seconds it took.
  double WaitForBoard(double seconds) {
    double waited = 0;
    while (!board->GameStarted().Value() && waited < seconds) {
      Step();
      waited += kStep;
    }
    return waited;
  }
  /// Presses on `from`, moves to `to` over 20 frames and releases, as a finger would.
  void Drag(SceneObject& from, Vec2 to) { DragTouch(from.GetTransform().Position(), to); }
  std::string DogTrack(int track) {
    SceneObject* view = Find("Canvas/PlayArea/Dog/PlayView");
    auto* v = view ? view->Get<engine::SkeletonView>() : nullptr;
    return v && v->Tracks() ? v->Tracks()->Current(track).AnimationName() : "";
  }

  DragAnimalTaskController* board = nullptr;
};

TEST_F(Mode0Board, FirstVisitPlaysTheCatThenTheDogAndLaterLevelsOnlyTheDog) {
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->IsFirstTimePlayThisMode());
  // 2.0 s start delay, then the cat (0.69 + 9.6 + 1.0 s) and the dog's walk-in (1.5 s).
  EXPECT_NEAR(WaitForBoard(20), 2.0 + 0.69 + 9.6 + 1.0 + 1.5, 3 * kStep);
  // The visit is recorded by the time the board opens, which is why the next level of the same run
  // leaves out the cat.
  EXPECT_FALSE(board->IsFirstTimePlayThisMode());
  EXPECT_EQ(engine::Prefs().GetInt("DragAnimalTaskController-Map_Home"), 1);
  // The board opens in the frame that builds the cards; one more frame lets them be drawn before
  // they are touched.
  Step();
  ASSERT_NE(Card(3), nullptr) << "four cards";
  EXPECT_TRUE(Target()->ActiveInTree());

  Drag(*Card(0), Target()->GetTransform().Position());
  ASSERT_TRUE(board->LevelCompleted().Value());
  StepSeconds(1);
  Find("Canvas/PlayArea/NextButton")->Get<engine::Button>()->Press();
  // The dog walks out in 3 s, then the next level loads and opens after the dog's 1.5 s walk-in.
  double exit = 0;
  // LevelCompleted falls back to false when the level exits, so the loop measures the time from
  // the press to the exit. The 5 s limit keeps a board that never exits from hanging the test.
  while (board->LevelCompleted().Value() && exit < 5) {
    Step();
    exit += kStep;
  }
  EXPECT_NEAR(exit, 3.0, 3 * kStep);
  EXPECT_NEAR(WaitForBoard(5), 1.5, 3 * kStep);
}

TEST_F(Mode0Board, WrongDropsAnywhereLetTheCardFlyBackAndTheDogReact) {
  WaitForBoard(20);
  Step();
  SceneObject* wrong = Card(1);
  const Vec2 slot = wrong->GetTransform().AnchoredPosition();
  // Onto the silhouette, where the wrong card's own hidden target also lies: still wrong.
  Drag(*wrong, Target()->GetTransform().Position());
  EXPECT_FALSE(board->LevelCompleted().Value());
  EXPECT_EQ(DogTrack(2).rfind("Wrong_", 0), 0u) << DogTrack(2);
  StepSeconds(0.55);
  EXPECT_EQ(wrong->GetTransform().AnchoredPosition(), slot);
  // The right card away from the silhouette is wrong too.
  SceneObject* right = Card(0);
  Drag(*right, right->GetTransform().Position() + Vec2{0.f, -250.f});
  EXPECT_FALSE(board->LevelCompleted().Value());
  EXPECT_TRUE(right->ActiveFlag());
}

TEST_F(Mode0Board, RightDropCompletesTheLevelWithinTheDropAndUnlocksTheAnimal) {
  WaitForBoard(20);
  Step();
  SceneObject* right = Card(0);
  auto* targetImage = Target()->Find("Picture")->Get<engine::Image>();
  EXPECT_EQ(targetImage->GetMaterial(), engine::Material::Silhouette);
  EXPECT_FALSE(Find("Canvas/PlayArea/NextButton")->ActiveFlag());
  Find("Canvas/PlayArea/NextButton")->Get<engine::Button>()->Press();
  EXPECT_FALSE(board->NextLevelRequested().Value()) << "next before the right drop does nothing";

  Drag(*right, Target()->GetTransform().Position());
  EXPECT_FALSE(right->ActiveFlag()) << "the right card hides in the drop";
  EXPECT_EQ(targetImage->GetMaterial(), engine::Material::Default);
  EXPECT_TRUE(board->LevelCompleted().Value());
  EXPECT_TRUE(Active("Canvas/PlayArea/NextButton"));
  EXPECT_TRUE(Active("Canvas/PlayArea/BoardBackgrounds/DropBoard/AnimalPlayer"));
  EXPECT_FALSE(Active(kTargets));
  EXPECT_EQ(engine::Prefs().GetInt("animal_unlocked:Game_Mode_0_Map_Home_Cow"), 1);
  EXPECT_EQ(engine::Prefs().GetInt("animal_unlocked:Game_Mode_1_Map_Home_Cow"), 0);
}

TEST_F(Mode0Board, ExitComesThreeSecondsAfterNextUnlessTheRequestIsWithdrawn) {
  WaitForBoard(20);
  Step();
  Drag(*Card(0), Target()->GetTransform().Position());
  // Withdrawn within the delay: no exit.
  int exits = 0;
  // The clock runs only in the loop below, so it counts from the second request. It is advanced
  // after each step, so an exit during step n is noted as n - 1 steps, which the tolerance of two
  // steps covers.
  double at = -1, clock = 0;
  auto sub = board->LevelExited().Subscribe([&](const bool& v) {
    if (v) {
      ++exits;
      at = clock;
    }
  });
  board->HandleNextLevelButtonClicked();
  StepSeconds(1);
  // Withdrawn one second into the delay. Three more seconds make four in all, past the point where
  // the exit would have come.
  board->NextLevelRequested().SetValue(false);
  StepSeconds(3);
  EXPECT_EQ(exits, 0);

  board->HandleNextLevelButtonClicked();
  for (int i = 0; i < 240 && exits == 0; ++i) {
    Step();
    clock += kStep;
  }
  EXPECT_EQ(exits, 1);
  EXPECT_NEAR(at, 3.0, 2 * kStep);
}

TEST_F(Mode0Board, TheDogWaitsAfterTenSecondsOfBoardTimeButNotOnceCompleted) {
  WaitForBoard(20);
  // The wait starts at ten seconds: at 9.9 s the dog is not waiting yet, at 10.1 s it is.
  StepSeconds(9.9);
  EXPECT_NE(DogTrack(1), "Wait");
  StepSeconds(0.2);
  EXPECT_EQ(DogTrack(1), "Wait");
  Drag(*Card(0), Target()->GetTransform().Position());
  // Compared with one second and not with zero, because the count may already have moved on a
  // little after the reset.
  EXPECT_EQ(board->WaitTime().Value() < 1.f, true) << "a right drop resets the count";
  EXPECT_NE(DogTrack(1), "Wait");
  // Longer than the ten seconds that would bring the waiting animation back on an open level.
  StepSeconds(12);
  EXPECT_NE(DogTrack(1), "Wait") << "never while the level is completed";
}

TEST_F(Mode0Board, CardsAreBigEnoughForSmallFingersAndShuffledAcrossLevels) {
  WaitForBoard(20);
  Step();
  const Vec2 size = Card(0)->GetTransform().Size();
  EXPECT_GE(std::min(size.x, size.y), 200.f);
  // The right card is the first child; its slot changes from level to level.
  std::set<std::pair<float, float>> slots;
  for (int level = 0; level < 6; ++level) {
    const Vec2 p = Card(0)->GetTransform().AnchoredPosition();
    slots.insert({p.x, p.y});
    Drag(*Card(0), Target()->GetTransform().Position());
    board->HandleNextLevelButtonClicked();
    // The exit comes 3 s after the request. WaitForBoard returns at once while GameStarted is
    // still true, so that delay has to be over before it is called.
    StepSeconds(3.2);
    WaitForBoard(5);
    Step();
    // No card means there is no further level, so the loop stops early and judges the slots seen
    // so far.
    if (!Card(0)) break;
  }
  EXPECT_GT(slots.size(), 1u);
}

}  // namespace

namespace {

TEST_F(Mode0Board, OnceCompletedNoCardLeftOnTheBoardCanBeDraggedOrReportADrop) {
  WaitForBoard(20);
  Step();
  // Picked while the level is still open. It is a wrong card, so if dragging still worked,
  // dropping it on the target would set off the dog's reaction.
  SceneObject* late = Card(1);
  const Vec2 slot = late->GetTransform().Position();
  Drag(*Card(0), Target()->GetTransform().Position());
  ASSERT_TRUE(board->LevelCompleted().Value());
  // A late drag of a card still on the board neither moves it nor makes the dog react.
  Drag(*late, Target()->GetTransform().Position());
  EXPECT_EQ(late->GetTransform().Position(), slot);
  EXPECT_EQ(DogTrack(2).rfind("Wrong_", 0), std::string::npos) << DogTrack(2);
}

TEST_F(Mode0Board, CardsAreDrawnAtTheirBoardSizeFromTheFrameTheBoardOpens) {
  WaitForBoard(20);  // returns in the frame the cards were built, before they are drawn
  ASSERT_NE(Card(3), nullptr);
  for (int i = 0; i < 4; ++i) {
    SceneObject* picture = Card(i)->Find("Picture");
    // The picture is smaller than full size while it lies on the board. Both values are read
    // without another step, so the first frame drawn already has the right scale.
    const float drop = Card(i)->Get<game::DragDropItemScale>()->DropScale();
    EXPECT_LT(drop, 1.f);
    EXPECT_FLOAT_EQ(picture->GetTransform().LocalScale().x, drop) << i;
  }
}

TEST_F(Mode0Board, TheChosenAnimalIsASilhouetteFromTheFrameTheBoardOpens) {
  WaitForBoard(20);  // returns in the frame the target was built, before it is drawn
  ASSERT_NE(Target(), nullptr);
  ASSERT_TRUE(Target()->ActiveInTree());
  EXPECT_EQ(Target()->Find("Picture")->Get<engine::Image>()->GetMaterial(),
            engine::Material::Silhouette);
}

// The idle hint: due with the dog's waiting, it waits for a finger that is down to lift, then
// glides from the right card to the silhouette without moving the card; a right drop ends it.
TEST_F(Mode0Board, TheIdleHintGlidesFromTheRightCardToTheSilhouetteAndMovesNothing) {
  WaitForBoard(20);
  Step();
  SceneObject* hint = Find("Canvas/PlayArea/IdleHint");
  ASSERT_NE(hint, nullptr);
  const Vec2 card = Card(0)->GetTransform().Position();
  const Vec2 target = Target()->GetTransform().Position();
  const Vec2 away{100.f, 100.f};
  StepSeconds(9.5);
  engine_.Input().Push({.phase = engine::PointerEvent::Phase::Down, .position = away});
  StepSeconds(1.0);
  EXPECT_EQ(DogTrack(1), "Wait");
  EXPECT_FALSE(hint->ActiveFlag()) << "never under a finger that is down";
  engine_.Input().Push({.phase = engine::PointerEvent::Phase::Up, .position = away});
  Step(2);
  ASSERT_TRUE(hint->ActiveFlag());
  EXPECT_TRUE(Near(hint->GetTransform().Position(), card));
  StepSeconds(game::IdleHint::kAppearSeconds + game::IdleHint::kGlideSeconds / 2);
  const Vec2 mid = hint->GetTransform().Position();
  EXPECT_TRUE(Near(mid, Vec2::Lerp(card, target, 0.5f), 20.f)) << mid.x << ", " << mid.y;
  StepSeconds(game::IdleHint::kGlideSeconds / 2);
  EXPECT_TRUE(Near(hint->GetTransform().Position(), target));
  EXPECT_EQ(Card(0)->GetTransform().Position(), card) << "the hint moves no card";
  EXPECT_FALSE(board->LevelCompleted().Value());
  Drag(*Card(0), target);
  EXPECT_TRUE(board->LevelCompleted().Value());
  EXPECT_FALSE(hint->ActiveFlag());
}

TEST_F(Mode0Board, WrongDropsDoNotResetTheIdleClock) {
  WaitForBoard(20);
  StepSeconds(6);
  Drag(*Card(1), Card(1)->GetTransform().Position() + Vec2{0.f, -250.f});
  // The 22 steps taken off are for the drag: 20 moves plus press and release. That makes about 6 +
  // 4.2 = 10.2 s in all, just past ten. Had the wrong drop reset the clock, only about 4 s would
  // have counted.
  StepSeconds(4.2 - 22 * kStep);
  EXPECT_EQ(DogTrack(1), "Wait");
}

}  // namespace
