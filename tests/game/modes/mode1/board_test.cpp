// The mode 1 board as the "Game_Mode_1" scene lays it out, with the shipped content, driven by
// real pointer records: the start sequence, the refill, right and wrong drops, the cat's cheer.
#include "tests/game/modes/part_board_fixture.h"

#include "engine/anim/keyframe_player.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/skeleton/skeleton_view.h"
#include "engine/store/prefs_store.h"
#include "engine/store/resource_store.h"
#include "engine/ui/button.h"

#include "game/dragdrop/drag_drop_item_match_by_distance_to_target.h"
#include "game/modes/board/idle_hint.h"
#include "game/modes/mode1/drag_animal_part_task_controller.h"
#include "game/scenes/scenes.h"
#include "game/worldmap/world_map_controller.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::SceneObject;
using engine::Vec2;
using game::DragAnimalPartTaskController;

using part_board::kRoot;

// The start animal is a constructor argument because the base class stores the selection and then
// loads the scene; in a test body it would come too late. The default value gives TEST_F the
// constructor without arguments it needs.
class Mode1Board : public part_board::PartBoardTest<DragAnimalPartTaskController> {
 protected:
  explicit Mode1Board(const char* startAnimal = "")
      : PartBoardTest("Game_Mode_1", game::scenes::BuildGameMode1, startAnimal) {}
};

// As in mode 0: once the level is complete no piece is on the board any more.
TEST_F(Mode1Board, OnceCompletedNoPieceIsOnTheBoardOrReportsADrop) {
  ExpectCompletionTakesEveryPieceOffTheBoard();
}

// Each wait begins where the one before ended, so the expected numbers are gaps, not times since
// the start: open at 3.5 s, shaking at 5.5 s, still again at 8.5 s, pieces on the board at 9.5 s.
// Until counts whole frames, hence the tolerances in steps.
TEST_F(Mode1Board, TheAnimalIsShownWholeShakesAndFallsApartOntoTheDragBoard) {
  ASSERT_NE(board, nullptr);
  // 2.0 s start delay and the dog's 1.5 s walk-in: the board opens with the cow whole.
  EXPECT_NEAR(Until([&] { return board->GameStarted().Value(); }, 10), 3.5, 3 * kStep);
  SceneObject* root = Find(kRoot);
  auto* shake = root->Get<engine::KeyframePlayer>();
  ASSERT_NE(Place(4), nullptr) << "the cow's five places";
  EXPECT_TRUE(Waits(4));
  EXPECT_EQ(Piece(0), nullptr) << "the pieces still lie on the animal";
  EXPECT_NEAR(Until([&] { return shake->CurrentState() == "ShakeOnStart"; }, 5), 2.0, 2 * kStep);
  // Half of the 3 s shake; the other half is measured two lines on.
  StepSeconds(1.5);
  EXPECT_NE(root->GetTransform().LocalRotation(), 0.f) << "mid-shake";
  EXPECT_NEAR(Until([&] { return shake->CurrentState() == "None"; }, 5), 1.5, 2 * kStep);
  // The places hang below this object, so a leftover tilt or scale would shift the spots the
  // pieces must be dropped on.
  EXPECT_FLOAT_EQ(root->GetTransform().LocalRotation(), 0.f);
  EXPECT_FLOAT_EQ(root->GetTransform().LocalScale().x, 1.f);
  EXPECT_NEAR(UntilOnBoard(), 1.0, 2 * kStep);
  EXPECT_EQ(ActivePieces(), 4) << "at most four of the five on the board";
  EXPECT_EQ(board->DelayedCount(), 1u) << "the fifth waits";
  const Vec2 size = Piece(0)->GetTransform().Size();
  // The shorter side counts, so a long thin piece cannot pass on its length alone.
  EXPECT_GE(std::min(size.x, size.y), 200.f) << "a finger-sized touch area";
}

TEST_F(Mode1Board, ARightDropColoursThePlaceAndBringsTheNextPieceAtItsOwnSlot) {
  UntilOnBoard();
  ASSERT_FALSE(Piece(4)->ActiveFlag());
  // The waiting piece is inactive but already has its slot. Reading it before the drop shows later
  // that the piece appears there and does not move into the slot piece 0 left.
  const Vec2 fifthSlot = Piece(4)->GetTransform().Position();
  // Fetched before the drop and read after it, so the place has to keep this Image and change only
  // what it shows.
  auto* place = Place(0)->Find("Picture")->Get<engine::Image>();
  DropOnItsPlace(0);
  EXPECT_FALSE(Piece(0)->ActiveFlag());
  EXPECT_EQ(place->GetMaterial(), engine::Material::Default) << "in its own colours";
  EXPECT_EQ(place->GetSprite(), PlacePart(0).Sprite());
  EXPECT_TRUE(Piece(4)->ActiveFlag());
  EXPECT_EQ(Piece(4)->GetTransform().Position(), fifthSlot);
  EXPECT_FALSE(board->LevelCompleted().Value());
}

// 10 s after the last right drop the hint shows the first piece on the drag board going to its
// place; the piece stays in its slot.
TEST_F(Mode1Board, TheIdleHintShowsTheFirstPieceOnTheBoardGoingToItsPlace) {
  UntilOnBoard();
  DropOnItsPlace(0);
  SceneObject* hint = Find("Canvas/PlayArea/IdleHint");
  ASSERT_NE(hint, nullptr);
  // Piece 0 has been placed, which makes piece 1 the first one left on the board.
  const Vec2 slot = Piece(1)->GetTransform().Position();
  // 9.9 s and then 10.1 s bracket the 10 s wait, leaving room for the frame steps on both sides.
  StepSeconds(9.9);
  EXPECT_FALSE(hint->ActiveFlag());
  StepSeconds(0.2);
  ASSERT_TRUE(hint->ActiveFlag());
  EXPECT_LT(Vec2::Distance(hint->GetTransform().Position(), slot), 1.f);
  // After its appearing and gliding times the hint has reached the place, while the real piece has
  // not moved.
  StepSeconds(game::IdleHint::kAppearSeconds + game::IdleHint::kGlideSeconds);
  EXPECT_LT(Vec2::Distance(hint->GetTransform().Position(), Place(1)->GetTransform().Position()),
            1.f);
  EXPECT_EQ(Piece(1)->GetTransform().Position(), slot);
  EXPECT_TRUE(Piece(1)->ActiveFlag());
}

TEST_F(Mode1Board, AWrongDropOnlyMakesTheDogReactAndThePieceFlyBack) {
  UntilOnBoard();
  // Two seconds go by first so that a reset would show: a clock restarted by the wrong drop would
  // read far less than the value stored here.
  StepSeconds(2);
  const float waited = board->WaitTime().Value();
  SceneObject* piece = Piece(0);
  const Vec2 slot = piece->GetTransform().Position();
  // Onto another part's place far from its own.
  Drag(*piece, Place(4)->GetTransform().Position());
  // With position 0, rfind can match only at the very start, so this is a prefix test; which of
  // the Wrong_ animations plays is left open.
  EXPECT_EQ(Track("Canvas/PlayArea/Dog/PlayView", 2).rfind("Wrong_", 0), 0u);
  EXPECT_GT(board->WaitTime().Value(), waited) << "the idle clock runs on";
  // Time for the flight back, after which the piece must lie exactly in its old slot and still be
  // active.
  StepSeconds(0.6);
  EXPECT_EQ(piece->GetTransform().Position(), slot);
  EXPECT_TRUE(piece->ActiveFlag());
  EXPECT_TRUE(Waits(4));
}

class Mode1SixParts : public Mode1Board {
 protected:
  Mode1SixParts() : Mode1Board("Sheep") {}
};

// At most four of the six pieces are out at once, so the last ones can be dragged only because
// earlier right drops brought them in. The loop index counts from 0: the cheers belong to i = 2
// and i = 5, the third and sixth drops.
TEST_F(Mode1SixParts, TheCatCheersAfterEveryThirdRightDropAndTheSixthCompletes) {
  UntilOnBoard();
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(Piece(i)->ActiveFlag()) << i;
    EXPECT_LE(ActivePieces(), 4);
    DropOnItsPlace(i);
    const bool cheers = i == 2 || i == 5;
    // Comparing with the flag checks both directions, so a cheer after any other drop fails as
    // well.
    EXPECT_EQ(CatTrack().rfind("Cheer", 0) == 0, cheers)
        << "after drop " << i + 1 << ": " << CatTrack();
    EXPECT_EQ(board->LevelCompleted().Value(), i == 5);
    // Without this pause the cheer of the third drop could still be on the track after the fourth
    // and be taken for a new one.
    StepSeconds(3);  // the cheer is over
  }
  EXPECT_EQ(engine::Prefs().GetInt("animal_unlocked:Game_Mode_1_Map_Home_Sheep"), 1);
  EXPECT_FALSE(Find(kRoot)->ActiveFlag());
  EXPECT_TRUE(Find("Canvas/PlayArea/NextButton")->ActiveFlag());
}

class PartPlace : public testing_support::EngineTest {};

// The part's position counts from a corner of the picture, the local point from the background's
// centre. For x that is 100 * 0.5 - 570 / 2 = -235, for y 40 * 0.5 - 215 / 2 = -87.5. The
// background is moved and scaled by 2 so that a place ignoring its transform would miss.
TEST_F(PartPlace, SitsAtThePartsPositionTimesTheFitOnTheBackground) {
  SceneObject& background = CurrentScene().CreateObject("Background");
  background.GetTransform().SetSize({570.f, 215.f});  // a 1140 x 430 picture fitted at 0.5
  background.GetTransform().SetPosition({900.f, 500.f});
  background.GetTransform().SetLocalScale(2.f);
  auto& place = CurrentScene().CreateObject("Place").Add<game::AnimalPartDragTarget>();
  const game::AnimalPartConfig part(nullptr, {100.f, 40.f});
  place.Setup(&part, &background, 0.5f);
  const Vec2 local = background.GetTransform().ToLocalPoint(place.GetTransform().Position());
  EXPECT_NEAR(local.x, -235.f, 1e-3f);
  EXPECT_NEAR(local.y, -87.5f, 1e-3f);
  // Without a background the place stays where it is.
  place.GetTransform().SetPosition({10.f, 20.f});
  place.Setup(&part, nullptr, 0.5f);
  EXPECT_EQ(place.GetTransform().Position(), (Vec2{10.f, 20.f}));
}

TEST_F(PartPlace, APieceBoundAgainHearsOnlyItsNewPlace) {
  auto& first = CurrentScene().CreateObject("First").Add<game::AnimalPartDragTarget>();
  auto& second = CurrentScene().CreateObject("Second").Add<game::AnimalPartDragTarget>();
  SceneObject& pieceObject = CurrentScene().CreateObject("Piece");
  auto& matcher = pieceObject.Add<game::DragDropItemMatchByDistanceToTarget>();
  auto& piece = pieceObject.Add<game::AnimalPartDragDropItem>();
  piece.Setup(&first);
  piece.Setup(&second);
  // The second Setup also redirects the matcher, so the distance is measured to the same place
  // whose unlocking hides the piece.
  EXPECT_EQ(matcher.dragTargetTransform.Get(), &second.Object());
  first.Unlocked().SetValue(true);
  EXPECT_TRUE(pieceObject.ActiveFlag()) << "the first place no longer reaches the piece";
  second.Unlocked().SetValue(true);
  EXPECT_FALSE(pieceObject.ActiveFlag());
}

}  // namespace
