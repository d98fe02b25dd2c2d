// The map fitted to the screen's shape: the picture chosen and the horizontal stretch.
#include "game/worldmap/map_fitting.h"

#include "tests/common/engine_fixture.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_fitter.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A screen is wide from exactly 16:9 upwards. The stretch is width / height divided by 16/9, so
// 2520x1080 gives 2.3333 / 1.7778 = 1.3125 and 1024x768 gives 1.3333 / 1.7778 = 0.75.
struct Screen {
  const char* name;
  int width, height;
  bool wide;      // the stretch background shows
  float stretch;  // the map's x scale
};

class MapFittingTest : public testing_support::EngineTest,
                       public testing::WithParamInterface<Screen> {};

TEST_P(MapFittingTest, PictureAndStretchFollowTheScreen) {
  const Screen s = GetParam();
  // The map is built and stepped at 1920x1080 first, so a case of another size passes only if the
  // map follows a later change of the settings.
  engine_.Settings().screenWidth = 1920;
  engine_.Settings().screenHeight = 1080;
  engine::SceneObject& canvas = CurrentScene().CreateObject("Canvas");
  canvas.Add<engine::CanvasFitter>();
  canvas.Add<engine::Canvas>();
  engine::SceneObject& map = canvas.CreateChild("Map");
  engine::SceneObject& narrow = map.CreateChild("Default");
  engine::SceneObject& wide = map.CreateChild("Stretch");
  map.Add<LocationPositionChanger>();
  map.Add<BackgroundSwitcher>(BackgroundSwitcher::Def{&narrow, &wide});
  Step();
  // The screen changes shape while the map is shown (a window resized, a device turned).
  engine_.Settings().screenWidth = s.width;
  engine_.Settings().screenHeight = s.height;
  Step();
  EXPECT_EQ(wide.ActiveFlag(), s.wide);
  EXPECT_EQ(narrow.ActiveFlag(), !s.wide);
  // The tolerance has to stay below 0.0005: at 1919x1080 the stretch is 1919 / 1920 = 0.99948, and
  // a looser check would also accept a map left at 1.
  EXPECT_NEAR(map.GetTransform().LocalScale().x, s.stretch, 1e-4f);
  EXPECT_FLOAT_EQ(map.GetTransform().LocalScale().y, 1.f);
}

INSTANTIATE_TEST_SUITE_P(Screens, MapFittingTest,
                         testing::Values(Screen{"Exactly16by9", 1920, 1080, true, 1.f},
                                         Screen{"FourByThree", 1024, 768, false, 0.75f},
                                         Screen{"TwentyOneByNine", 2520, 1080, true, 1.3125f},
                                         Screen{"JustNarrowerThan16by9", 1919, 1080, false,
                                                1919.f / 1080.f / (16.f / 9.f)}),
                         [](const testing::TestParamInfo<Screen>& i) {
                           // gtest takes only letters, digits and underscores in these names, and
                           // each must be unique, hence FourByThree and not 4:3.
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace game
