// A look at the shipped figures as the engine draws them: for each figure, every animation at a
// few moments, one screenshot per figure. The test run writes them to a temporary folder; to look
// at them, name a folder in PUZZLEZOO_DEMO_DIR:
//   PUZZLEZOO_DEMO_DIR=/tmp/figures test_assets --gtest_filter='FigureDemo*'
#include "tests/common/engine_fixture.h"
#include "tests/common/temp_dir.h"

#include "engine/automation/screenshot.h"
#include "engine/core/scene_object.h"
#include "engine/skeleton/skeleton_view.h"
#include "engine/store/resource_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct DemoCase {
  std::string path;
  bool originAtFeet;  // the dog and the cat stand on their origin; the others are centred on it
};

class FigureDemo : public testing_support::EngineTest,
                   public testing::WithParamInterface<DemoCase> {};

TEST_P(FigureDemo, EveryAnimationAtFourMoments) {
  testing_support::TempDir temp;
  const char* named = std::getenv("PUZZLEZOO_DEMO_DIR");
  const std::string dir = named && *named ? named : temp.Path().string();
  std::filesystem::create_directories(dir);
  engine_.Provide(std::make_shared<engine::ResourceStore>(PUZZLEZOO_ASSETS_DIR));
  engine_.Settings().screenWidth = 1920;
  engine_.Settings().screenHeight = 1080;
  auto& canvas = CurrentScene().CreateObject("Canvas");
  canvas.Add<engine::Canvas>().ApplyScreen();
  auto& backdrop = canvas.CreateChild("Backdrop").Add<engine::Image>();
  backdrop.GetTransform().SetSize({8000, 8000});
  backdrop.SetColor({0.86f, 0.90f, 0.97f, 1.f});

  const std::string path = GetParam().path;
  auto& probe = canvas.CreateChild("Probe").Add<engine::SkeletonView>();
  probe.LoadSkeleton(path);
  ASSERT_TRUE(probe.HasSkeleton()) << path;
  const auto animations = probe.Animations();
  const engine::Vec2 size = probe.Data()->size;
  probe.Object().SetActiveFlag(false);

  // One column per moment, one row per animation (the first row is the rest pose).
  const int cols = 4;
  const int rows = static_cast<int>(animations.size()) + 1;
  const float cellW = 1920.f / cols, cellH = 1080.f / static_cast<float>(rows);
  const float scale = std::min(cellW / size.x, cellH / size.y) * 0.8f;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < (r == 0 ? 1 : cols); ++c) {
      auto& view = canvas.CreateChild("View").Add<engine::SkeletonView>();
      view.LoadSkeleton(path);
      const float lift = GetParam().originAtFeet ? -0.4f * cellH : 0.f;
      view.GetTransform().SetPosition({cellW * (static_cast<float>(c) + 0.5f),
                                       1080.f - cellH * (static_cast<float>(r) + 0.5f) + lift});
      view.GetTransform().SetLocalScale(scale);
      if (r > 0) {
        const auto& anim = animations[static_cast<std::size_t>(r - 1)];
        auto handle = view.PlayAnimation(0, anim.name, false);
        handle.SetTimeScale(0.f);
        handle.SetTimeOnTrack(anim.duration * (static_cast<float>(c) + 0.5f) / cols);
        view.ApplyNow();
      }
    }
  }
  Step();
  std::string name = path.substr(0, path.rfind('/'));
  std::replace(name.begin(), name.end(), '/', '_');
  const std::string out = dir + "/" + name + ".png";
  ASSERT_TRUE(engine::SaveScreenshot(engine_, out)) << out;
  EXPECT_GT(std::filesystem::file_size(out), 0u) << out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, FigureDemo,
                         testing::Values(DemoCase{"Characters/Dog/skeleton.json", true},
                                         DemoCase{"Characters/Cat/skeleton.json", true},
                                         DemoCase{"Characters/Curtain/skeleton.json", false},
                                         DemoCase{"Characters/Title/skeleton.json", false},
                                         DemoCase{"Animals/Giraffe/skeleton.json", false}),
                         [](const auto& param_info) {
                           // Slashes are not allowed in a test name, so they are dropped:
                           // "CharactersDog".
                           const std::string& p = param_info.param.path;
                           std::string s = p.substr(0, p.rfind('/'));
                           s.erase(std::remove(s.begin(), s.end(), '/'), s.end());
                           return s;
                         });

}  // namespace
