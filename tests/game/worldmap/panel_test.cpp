// The location panel: pages of three, completed animals in colour, the page kept for the same
// location, taps that start the game.
#include "tests/game/worldmap/world_map_fixture.h"

#include "game/content/asset_unlocker.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class PanelTest : public WorldMapTest {
 protected:
  PanelTest() {
    // A tap on an animal or on enter loads the scene of the desired mode, so both modes need a
    // registered scene, even an empty one.
    for (const char* n : {"Game_Mode_0", "Game_Mode_1"})
      engine_.Scenes().Register(n, [](engine::Scene&) {});
  }
  // Only exact white counts as in colour. A false result shows some other tint, not that the tint
  // is black.
  static bool InColour(AnimalPreview* p) {
    return p->Get<engine::Image>()->GetColor() == engine::Color::White();
  }
};

// Map_Garden lists Bee, Snail, Frog, Cow.
TEST_F(PanelTest, CompletedAnimalsOfTheCurrentModeAreInColourTheOthersBlack) {
  // The mode is set before the panel opens. Snail is completed in this mode and Frog only in mode
  // 0, so the two differ just by the mode their record is kept under.
  WorldMapController::SetDesiredGameScene("Game_Mode_1");
  AssetUnlocker::UnlockAnimal("Game_Mode_1", "Map_Garden", "Snail");
  AssetUnlocker::UnlockAnimal("Game_Mode_0", "Map_Garden", "Frog");
  BuildMap({"Map_Home"});
  Step();
  panel->Open(WorldMapConfig::Load("Map_Garden"));
  // Four animals in pages of three make 3 + 1. The ASSERTs on the sizes guard the indexing of
  // first below.
  ASSERT_EQ(panel->Pages().size(), 2u);
  auto first = Previews(0);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(Previews(1).size(), 1u);
  EXPECT_FALSE(InColour(first[0]));
  EXPECT_TRUE(InColour(first[1]));
  EXPECT_FALSE(InColour(first[2])) << "completed only in another mode";
  // The previews keep the order of the location's list, so index 1 is Snail in both.
  EXPECT_EQ(first[1]->Get<engine::Image>()->GetSprite(),
            WorldMapConfig::Load("Map_Garden")->Animals()[1]->FullSprite());
}

TEST_F(PanelTest, PagesOfThreeWithNoEmptyLastPage) {
  BuildMap({"Map_Home"});
  Step();
  // Seven animals fill pages of 3, 3 and 1, while exactly three must not leave an empty second
  // page.
  panel->Open(WorldMapConfig::Load("Map_Seven"));  // 7 animals
  EXPECT_EQ(panel->Pages().size(), 3u);
  EXPECT_EQ(Previews(2).size(), 1u);
  panel->Open(WorldMapConfig::Load("Map_Home"));  // 3 animals
  EXPECT_EQ(panel->Pages().size(), 1u);
  // Opening with no location clears the pages of the one shown before.
  panel->Open(nullptr);
  EXPECT_TRUE(panel->Pages().empty());
}

// Dots under the animals say how many pages there are and which one shows; one page needs none.
TEST_F(PanelTest, PageDotsShowThePagesAndTheOneShown) {
  BuildMap({"Map_Home"});
  Step();
  const auto shownDot = [&]() {
    // Stays at -1 when no dot has the shown colour, so a missing mark cannot pass for page 0.
    int shown = -1;
    for (std::size_t i = 0; i < dots->Object().ChildCount(); ++i)
      if (dots->Object().Child(i)->Get<engine::Image>()->GetColor() == PageDots::kShown)
        shown = shown < 0 ? static_cast<int>(i) : -2;  // -2: more than one
    return shown;
  };
  panel->Open(WorldMapConfig::Load("Map_Seven"));
  EXPECT_EQ(dots->Object().ChildCount(), 3u);
  EXPECT_EQ(shownDot(), 0);
  // No Step follows, so the dots have to change within the call itself.
  scroll->GoToPage(2, true);
  EXPECT_EQ(shownDot(), 2);
  panel->Open(WorldMapConfig::Load("Map_Home"));
  EXPECT_EQ(dots->Object().ChildCount(), 0u) << "a single page";
}

TEST_F(PanelTest, ReopeningTheSameLocationKeepsThePageAnotherStartsAtTheFirst) {
  BuildMap({"Map_Home"});
  Step();
  auto garden = WorldMapConfig::Load("Map_Garden");
  panel->Open(garden);
  Step();
  scroll->GoToPage(1, true);
  // Closing destroys the pages, so the page number kept for the next opening has to live outside
  // them.
  back->Press();
  EXPECT_FALSE(PanelOpen());
  EXPECT_TRUE(panel->Pages().empty()) << "closing destroys the pages";
  panel->Open(garden);
  Step();
  EXPECT_EQ(scroll->CurrentPage(), 1);
  // This location is opened over the garden without closing the panel first, and the kept page 1
  // must not carry over to it.
  panel->Open(WorldMapConfig::Load("Map_Seven"));
  Step();
  EXPECT_EQ(scroll->CurrentPage(), 0);
}

TEST_F(PanelTest, AnyAnimalStartsTheGameWithItAndTheLastTapWins) {
  BuildMap({"Map_Home"});
  Step();
  panel->Open(WorldMapConfig::Load("Map_Garden"));
  Step();
  auto previews = Previews(0);
  previews[2]->Get<engine::Button>()->Press();  // black: not completed, still starts
  // Both presses land in the same frame. The first has already asked for the game, yet the second
  // still replaces Frog with Snail.
  previews[1]->Get<engine::Button>()->Press();
  EXPECT_EQ(WorldMapController::SelectedStartAnimal(), "Snail");
  // Just over the 2 s that the scene switch waits behind the curtain. No mode was set here, so the
  // default, mode 0, is entered.
  StepSeconds(2.1);
  EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Game_Mode_0");
}

TEST_F(PanelTest, EnterStartsWithTheAnimalChosenLast) {
  // Chosen before the map exists: neither building the map nor opening the panel may clear it,
  // since enter passes on what is already selected.
  WorldMapController::SetSelectedStartAnimal("Frog");
  BuildMap({"Map_Home"});
  Step();
  panel->Open(WorldMapConfig::Load("Map_Garden"));
  Step();
  enter->Press();
  EXPECT_EQ(WorldMapController::SelectedStartAnimal(), "Frog");
  StepSeconds(2.1);
  EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Game_Mode_0");
}

}  // namespace
}  // namespace game
