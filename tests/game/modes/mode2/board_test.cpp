// The mode 2 board as the "Game_Mode_2" scene lays it out: the colours the places get, the
// pieces drawn in them, a place painted on its drop, the flags it stores.
#include "tests/game/modes/part_board_fixture.h"

#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_view.h"
#include "engine/ui/image.h"

#include "game/modes/mode2/drag_animal_part_color_task_controller.h"
#include "game/scenes/scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using engine::Color;
using game::AnimalPartColorDragTarget;
using game::DragAnimalPartColorTaskController;

// Works for places, pieces and overlay entries alike. Nothing is checked: an object without a
// "Picture" child holding an Image would be a null dereference.
engine::Image& Picture(engine::SceneObject& o) { return *o.Find("Picture")->Get<engine::Image>(); }

class Mode2Board : public part_board::PartBoardTest<DragAnimalPartColorTaskController> {
 protected:
  Mode2Board() : PartBoardTest("Game_Mode_2", game::scenes::BuildGameMode2, "") {}
  std::vector<Color> PlaceColors() {
    std::vector<Color> colors;
    // Place returns null past the last child, which ends the loop whatever number of parts the
    // animal has.
    for (int i = 0; Place(i); ++i)
      colors.push_back(Place(i)->Get<AnimalPartColorDragTarget>()->Color().Value());
    return colors;
  }
  /// Plays the level to its end and presses next; returns when the next level's board opened.
  void FinishLevel() {
    UntilOnBoard();
    // Part order matters: a piece that waits off the board can be dragged only after earlier drops
    // have brought it in.
    for (int i = 0; Piece(i); ++i) DropOnItsPlace(i);
    board->HandleNextLevelButtonClicked();
    // The first wait lets the finished level's completed flag fall. GameStarted may still be true
    // from that level, and asking for it alone could end the wait at once.
    Until([&] { return !board->LevelCompleted().Value(); }, 5);
    Until([&] { return board->GameStarted().Value(); }, 5);
  }
};

// As in mode 0: once the level is complete no piece is on the board any more.
TEST_F(Mode2Board, OnceCompletedNoPieceIsOnTheBoardOrReportsADrop) {
  ExpectCompletionTakesEveryPieceOffTheBoard();
}

TEST_F(Mode2Board, EveryPlaceGetsABrightOpaqueColourItsPieceShowsFromTheStart) {
  Until([&] { return board->GameStarted().Value(); }, 10);
  ASSERT_NE(Place(4), nullptr);
  for (int i = 0; Place(i); ++i) {
    const Color c = Place(i)->Get<AnimalPartColorDragTarget>()->Color().Value();
    // Value and saturation as in HSV, taken from the largest and smallest channel. For (0.8, 0.4,
    // 0.2) the value is 0.8 and the saturation (0.8 - 0.2) / 0.8 = 0.75. A grey would give 0, and
    // black is caught before the division.
    const float max = std::max({c.r, c.g, c.b}), min = std::min({c.r, c.g, c.b});
    EXPECT_GE(max, 0.5f - 1e-5f) << "value, place " << i;
    EXPECT_GE(max > 0.f ? (max - min) / max : 0.f, 0.5f - 1e-5f) << "saturation, place " << i;
    EXPECT_EQ(c.a, 1.f);
    // The place knows its colour but does not show it yet: Waits wants the content's place
    // picture, tinted white.
    EXPECT_TRUE(Waits(i)) << "place " << i;
  }
  // The pieces still lie on the animal, already in their colours.
  auto* overlay = Find(std::string(part_board::kRoot) + "/Overlay");
  ASSERT_EQ(overlay->ChildCount(), 5u);
  // Overlay entry i belongs to place i, so the two lists are compared by index.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Picture(*overlay->Child(i)).GetColor(), PlaceColors()[i]);
}

TEST_F(Mode2Board, ADropPaintsThePlaceInItsPiecesColourWithinTheDrop) {
  UntilOnBoard();
  const Color pieceColor = Picture(*Piece(2)).GetColor();
  DropOnItsPlace(2);
  EXPECT_FALSE(Piece(2)->ActiveFlag());
  EXPECT_EQ(Picture(*Place(2)).GetColor(), pieceColor);
  // The sprite changes along with the tint: the place now shows the part's paint picture, and the
  // colour comes from the tint.
  EXPECT_EQ(Picture(*Place(2)).GetSprite(), PlacePart(2).PaintSprite());
  EXPECT_TRUE(Waits(1)) << "the others still wait";
}

TEST_F(Mode2Board, TheSameAnimalPlayedAgainGetsOtherColoursAndOnlyModeTwoIsRecorded) {
  Until([&] { return board->GameStarted().Value(); }, 10);
  const std::vector<Color> first = PlaceColors();
  FinishLevel();
  EXPECT_EQ(engine::Prefs().GetInt("animal_unlocked:Game_Mode_2_Map_Home_Cow"), 1);
  // The default of -1 tells a key that was never written from one stored as 0.
  EXPECT_EQ(engine::Prefs().GetInt("animal_unlocked:Game_Mode_1_Map_Home_Cow", -1), -1);
  // The same animal again, as a second visit would play it.
  board->LoadLevel({engine::Resources().Load<game::AnimalConfig>("Animals/Cow")});
  Until([&] { return board->GameStarted().Value(); }, 5);
  const std::vector<Color> second = PlaceColors();
  ASSERT_EQ(second.size(), first.size());
  // Compared place by place, so even one place keeping its earlier colour fails.
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NE(first[i], second[i]) << i;
  board->Clear();
  auto* full = Find("Canvas/PlayArea/BoardBackgrounds/DropBoard/AnimalPlayer/AnimalFull");
  // After Clear the picture is empty though its component stays enabled, so the missing sprite is
  // what leaves nothing to draw.
  EXPECT_EQ(full->Get<engine::Image>()->GetSprite(), nullptr);
  EXPECT_TRUE(full->Get<engine::Image>()->Enabled()) << "mode 2 leaves the full picture enabled";
}

TEST_F(Mode2Board, TheFinishedAnimalComesToLifeInTheColoursItWasGiven) {
  UntilOnBoard();
  // Read while the piece is still on the board; the pixel check at the end needs it as the
  // expected tint.
  const Color head = Picture(*Piece(0)).GetColor();
  for (int i = 0; Piece(i); ++i) DropOnItsPlace(i);
  ASSERT_TRUE(board->LevelCompleted().Value());
  auto* full = Find("Canvas/PlayArea/BoardBackgrounds/DropBoard/AnimalPlayer/AnimalFull");
  const engine::SpritePtr& shown = full->Get<engine::Image>()->GetSprite();
  const auto cow = engine::Resources().Load<game::AnimalConfig>("Animals/Cow");
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown, cow->FullSprite()) << "the painted picture, not the animal's own";
  EXPECT_EQ(shown->PictureSize(), cow->FullSprite()->PictureSize());
  // Has to come before the pixel reads further down, which ask this same texture for its pixels.
  EXPECT_FALSE(shown->texture->HasPixels()) << "painted when first drawn, not before";
  // The figure draws the painted picture too.
  auto* figure = full->Find("Animation")->Get<engine::SkeletonView>();
  bool drawsPainted = false;
  for (const auto& layer : figure->Data()->layers)
    for (const auto& picture : layer.pictures) drawsPainted |= picture.sprite == shown;
  EXPECT_TRUE(drawsPainted);
  // At the middle of the first piece the painted picture is its paint times its colour.
  const game::AnimalPartConfig& part = cow->PartConfigs()[0];
  const engine::Sprite& paint = *part.PaintSprite();
  const int pw = static_cast<int>(paint.region.width), ph = static_cast<int>(paint.region.height);
  // Gives the first of a pixel's four bytes, with x and y counted inside the sprite's region. For
  // a region at (10, 20) in a texture 64 wide, pixel (1, 2) starts at byte ((20 + 2) * 64 + 10 +
  // 1) * 4 = 5676.
  const auto pixel = [](const engine::Sprite& sp, int x, int y) {
    return &sp.texture->Pixels()[(static_cast<std::size_t>(sp.region.y + y) * sp.texture->width +
                                  static_cast<std::size_t>(sp.region.x + x)) *
                                 4];
  };
  const std::uint8_t* from = pixel(paint, pw / 2, ph / 2);
  // The plain product expected below holds only where the paint is fully opaque.
  ASSERT_EQ(from[3], 255);
  const int left = static_cast<int>(std::lround(part.Position().x - pw * 0.5f));
  // A part's position is its centre with y counted upwards, while pixel rows count down from the
  // top. In a picture 400 high, a 60 x 20 paint at (100, 40) has left = 70 and top = 400 - 40 - 10
  // = 350, and its middle falls on (100, 360).
  const int top =
      static_cast<int>(std::lround(shown->PictureSize().y - part.Position().y - ph * 0.5f));
  const std::uint8_t* to = pixel(*shown, left + pw / 2, top + ph / 2);
  // One step of tolerance covers the rounding to whole bytes.
  EXPECT_NEAR(to[0], from[0] * head.r, 1.0);
  EXPECT_NEAR(to[1], from[1] * head.g, 1.0);
  EXPECT_NEAR(to[2], from[2] * head.b, 1.0);
}

TEST_F(Mode2Board, ItsOwnIntroductionIsKeptApartFromModeOnes) {
  // The fixture has already marked this introduction as seen and loaded the scene, so the flag is
  // cleared and the scene loaded again. Mode 1's flag is set to 1 meanwhile: if the two modes
  // shared it, no introduction would play.
  engine::Prefs().SetInt("DragAnimalPartColorTaskController-Map_Home", 0);
  engine::Prefs().SetInt("DragAnimalPartTaskController-Map_Home", 1);
  LoadScene("Game_Mode_2", game::scenes::BuildGameMode2);
  // The pointer from the constructor belongs to the scene just replaced and must be fetched anew.
  board = engine_.Scenes().FindComponent<DragAnimalPartColorTaskController>();
  ASSERT_TRUE(board->IsFirstTimePlayThisMode());
  // 2.0 s start delay, the cat's 11.29 s, the dog's 1.5 s.
  EXPECT_NEAR(Until([&] { return board->GameStarted().Value(); }, 20), 2.0 + 11.29 + 1.5,
              3 * kStep);
  // Playing the introduction sets the flag, so the next visit goes without it.
  EXPECT_EQ(engine::Prefs().GetInt("DragAnimalPartColorTaskController-Map_Home"), 1);
}

}  // namespace
