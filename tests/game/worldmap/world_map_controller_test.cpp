// The world map: unlock states, the stored selection read back, the figure's walk and the panel.
#include "tests/game/worldmap/world_map_fixture.h"

#include "engine/store/content_packages.h"
#include "engine/store/prefs_store.h"

#include "game/content/asset_unlocker.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class MapTest : public WorldMapTest {};

TEST_F(MapTest, WithoutAStoredSelectionTheFigureStandsAtHome) {
  // Map_Home is deliberately second in the list, so a map that simply took location 0 would fail
  // here.
  WorldMapController& map = BuildMap({"Map_Garden", "Map_Home"});
  Step();
  ASSERT_NE(map.SelectedLocation(), nullptr);
  EXPECT_EQ(map.SelectedLocation()->MapId(), "Map_Home");
  // Location 1 stands at x 100. The figure is there after a single frame, while a walk would take
  // a second.
  EXPECT_EQ(PlayerAt(), (engine::Vec2{100.f, 50.f})) << "placed, not walked";
  EXPECT_FALSE(PanelOpen()) << "arriving from the menu does not open the panel";
  EXPECT_EQ(engine::Prefs().GetString("SelectedLocationKey", ""), "Map_Home");
}

// A stored id comes from a file on the device: anything that names no location on the map,
// hostile paths included, selects location 0 and persists it; an id that is not a plain name is
// warned about once.
TEST_F(MapTest, AStoredIdThatNamesNoLocationSelectsTheFirstAndPersistsIt) {
  for (const char* stored : {"Map_Nowhere", "../../etc/passwd", "/Map_Home", "Map_Home/..", ""}) {
    // Each id gets a fresh scene, so the map built for the one before is not left beside the new
    // one.
    LoadScene(std::string("Map ") + stored);
    engine::Prefs().SetString("SelectedLocationKey", stored);
    // Cleared for each id so that the count below covers this id alone.
    log_.Clear();
    WorldMapController& map = BuildMap({"Map_Garden", "Map_Home"});
    Step();
    // An id with a slash or a dot is not a plain name. Map_Nowhere and the empty id therefore
    // expect no warning, the other three one each.
    const bool plain = std::string(stored).find_first_of("/.") == std::string::npos;
    const auto warnings = log_.Lines(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), plain ? 0u : 1u) << stored;
    if (!plain) {
      EXPECT_NE(warnings[0].find(stored), std::string::npos) << warnings[0];
    }
    ASSERT_NE(map.SelectedLocation(), nullptr) << stored;
    EXPECT_EQ(map.SelectedLocation()->MapId(), "Map_Garden") << stored;
    EXPECT_EQ(engine::Prefs().GetString("SelectedLocationKey", ""), "Map_Garden") << stored;
    EXPECT_EQ(WorldMapController::SelectedWorldMap(), "Map_Garden") << stored;
    // The map is built again without clearing the log, so the count covers both builds. By now
    // Map_Garden is stored, and the repaired id must not warn again.
    LoadScene(std::string("Map again ") + stored);
    BuildMap({"Map_Garden", "Map_Home"});
    Step();
    EXPECT_EQ(log_.Lines(engine::LogLevel::Warning).size(), plain ? 0u : 1u) << "once: " << stored;
  }
}

TEST_F(MapTest, TheFirst101LocationsAreUnlockedAndTheStoredFlagDecidesTheRest) {
  // Map_Seven is only filler to reach 105 locations; what matters is the index.
  std::vector<std::string> ids(105, "Map_Seven");
  ids[0] = "Map_Home";
  ids[103] = "Map_Garden";
  AssetUnlocker::UnlockWorld("Map_Garden");
  BuildMap(ids);
  Step();
  auto locations = CurrentScene().FindComponents<LocationOnMap>();
  ASSERT_EQ(locations.size(), 105u);
  for (std::size_t i = 0; i < locations.size(); ++i) {
    // Indices 0 to 100 are the 101 open locations. Of the rest, 103 is open through its stored
    // flag, while 101, 102 and 104 stay locked.
    const bool unlocked = i <= 100 || i == 103;
    EXPECT_EQ(locations[i]->Unlocked().Value(), unlocked) << i;
    EXPECT_EQ(locations[i]->Object().Find("Lock")->ActiveFlag(), !unlocked) << i;
  }
}

TEST_F(MapTest, ALockedLocationIsGreyWithItsLockAndATapOnlyLogs) {
  // With 102 locations the last one, index 101, is the first that needs a stored flag, and none is
  // set for it.
  std::vector<std::string> ids(102, "Map_Seven");
  ids[0] = "Map_Home";
  ids[101] = "Map_Garden";
  WorldMapController& map = BuildMap(ids);
  Step();
  LocationOnMap* locked = CurrentScene().FindComponents<LocationOnMap>()[101];
  ASSERT_FALSE(locked->Unlocked().Value());
  EXPECT_TRUE(locked->Object().Find("Lock")->ActiveFlag());
  EXPECT_EQ(locked->Get<engine::Image>()->GetColor(), locked->lockedColor);
  locked->Get<engine::Button>()->Press();
  EXPECT_TRUE(log_.Contains("Cannot change location because it 's locked"));
  EXPECT_EQ(map.SelectedLocation()->MapId(), "Map_Home");
  // Three seconds outlast the one-second walk, so a panel that opened late would be caught too.
  StepSeconds(3.0);
  EXPECT_FALSE(PanelOpen());
}

// The panel opens one second after the walk starts, as the figure arrives.
TEST_F(MapTest, TappingAnotherLocationWalksOneSecondAndOpensItsPanelOnArrival) {
  BuildMap({"Map_Home", "Map_Garden"});
  Step();
  CurrentScene().FindComponents<LocationOnMap>()[1]->Get<engine::Button>()->Press();
  EXPECT_TRUE(log_.Contains("Change location success"));
  // The choice is stored at the tap, before the figure has moved, so leaving the map in mid-walk
  // does not lose it.
  EXPECT_EQ(engine::Prefs().GetString("SelectedLocationKey", ""), "Map_Garden");
  StepSeconds(0.5);
  // The wide bounds show only that the figure is under way; they do not fix the speed curve of the
  // walk.
  EXPECT_GT(PlayerAt().x, 5.f);
  EXPECT_LT(PlayerAt().x, 95.f) << "mid-walk";
  EXPECT_FALSE(PanelOpen());
  // 0.5 + 0.55 = 1.05 s, just past the end of the one-second walk.
  StepSeconds(0.55);
  EXPECT_EQ(PlayerAt(), (engine::Vec2{100.f, 50.f}));
  ASSERT_TRUE(PanelOpen());
  EXPECT_EQ(Previews(0).size(), 3u) << "Map_Garden's first page";
}

TEST_F(MapTest, TappingTheSelectedLocationOpensItsPanelAtOnce) {
  BuildMap({"Map_Home", "Map_Garden"});
  Step();
  CurrentScene().FindComponents<LocationOnMap>()[0]->Get<engine::Button>()->Press();
  // Checked without a Step: there is no walk to wait for, so the press itself opens the panel.
  EXPECT_TRUE(PanelOpen());
  EXPECT_FALSE(log_.Contains("Change location success"));
}

TEST_F(MapTest, WithTheCurtainOnScreenTheWalkStartsTwoSecondsLater) {
  ShowCurtain();
  BuildMap({"Map_Home", "Map_Garden"});
  Step();
  CurrentScene().FindComponents<LocationOnMap>()[1]->Get<engine::Button>()->Press();
  // Just short of the two seconds, so the figure must still be at location 0.
  StepSeconds(1.9);
  EXPECT_EQ(PlayerAt(), (engine::Vec2{0.f, 50.f}));
  // 1.9 + 1.2 = 3.1 s covers the wait of two seconds and the walk of one.
  StepSeconds(1.2);
  EXPECT_EQ(PlayerAt(), (engine::Vec2{100.f, 50.f}));
  EXPECT_TRUE(PanelOpen());
}

TEST_F(MapTest, AfterAFinishedLocationTheFigureWalksFromItToTheNextAndItsPanelOpens) {
  engine::Prefs().SetString("SelectedLocationKey", "Map_Garden");
  // Both records are set before the map is built: the stored id says where the walk ends, this one
  // where it starts.
  WorldMapController::SetOldWorldMapForShowChangeMapAnimation("Map_Home");
  BuildMap({"Map_Home", "Map_Garden"});
  Step();
  EXPECT_LT(PlayerAt().x, 10.f) << "placed at the finished location, walking from there";
  // The map clears the record once it has used it; otherwise the next visit would show the same
  // walk again.
  EXPECT_TRUE(WorldMapController::OldWorldMapForShowChangeMapAnimation().empty());
  StepSeconds(1.05);
  EXPECT_EQ(PlayerAt(), (engine::Vec2{100.f, 50.f}));
  EXPECT_TRUE(PanelOpen());
  EXPECT_EQ(WorldMapController::SelectedWorldMap(), "Map_Garden");
}

TEST_F(MapTest, EnteringTheGameHappensOnceBehindTheCurtain) {
  int loads = 0;
  engine_.Scenes().Register("Game_Mode_1", [&](engine::Scene&) { ++loads; });
  WorldMapController::SetDesiredGameScene("Game_Mode_1");
  WorldMapController& map = BuildMap({"Map_Home"});
  Step();
  map.LoadCurrentGame();
  // A second request while the first still waits behind the curtain. The count of scene builds
  // shows that the two end in one load.
  map.EnterGame();
  StepSeconds(1.9);
  EXPECT_EQ(loads, 0);
  // 1.9 + 0.2 = 2.1 s crosses the two seconds after which the scene switches.
  StepSeconds(0.2);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Game_Mode_1");
}

// In the browser a location's animals may still be on their way: the tap asks for them at once,
// the curtain covers the map while they come, and the panel opens with them once they are in.
TEST_F(MapTest, ALocationWhoseContentIsOnItsWayOpensBehindTheCurtainOnceItArrives) {
  std::vector<std::string> asked;
  // Provided before the map is built. The callback only notes the names asked for; a package
  // counts as in when the test calls Arrived.
  auto& packages = engine_.Provide(std::make_shared<engine::ContentPackages>(
      [&](const std::string& name) { asked.push_back(name); }));
  // Home's content is in from the start, so the garden's is the only one the map has to ask for.
  packages.Arrived("Map_Home");
  LoadingCanvas& curtain = ShowCurtain();
  // Closed before the map is built, so the curtain seen after four seconds comes from the wait for
  // content.
  curtain.Close();
  BuildMap({"Map_Home", "Map_Garden"});
  Step();
  CurrentScene().FindComponents<LocationOnMap>()[1]->Get<engine::Button>()->Press();
  EXPECT_EQ(asked, std::vector<std::string>{"Map_Garden"}) << "asked for as the walk starts";
  // Far longer than the walk, so the missing content is what still holds the panel back.
  StepSeconds(4.0);
  EXPECT_FALSE(PanelOpen());
  EXPECT_TRUE(curtain.OnScreen()) << "the child sees the curtain, not a still map";
  packages.Arrived("Map_Garden");
  StepSeconds(0.1);
  ASSERT_TRUE(PanelOpen());
  EXPECT_EQ(Previews(0).size(), 3u) << "Map_Garden's animals, loaded once they are in";
  // Waiting for seconds and then opening must not ask for the same content again.
  EXPECT_EQ(asked.size(), 1u);
  StepSeconds(2.1);
  EXPECT_FALSE(curtain.OnScreen());
}

}  // namespace
}  // namespace game
