// The same seed, content and input give the same frames: a fixed run of the mode 0 board on the
// fixed clock, hashed from what is drawn. A mismatch prints the new value; re-baselining is a
// deliberate edit of kExpected.
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/prefs_store.h"
#include "engine/store/resource_store.h"
#include "engine/ui/ui_tree.h"

#include "game/scenes/scenes.h"
#include "game/worldmap/world_map_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

std::uint64_t Mix(std::uint64_t h, std::int64_t v) {
  h ^= static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

/// Positions to 1/10 px and colours to 1/1000: what a viewer could see, not float noise.
std::uint64_t HashFrame(engine::Engine& engine, std::uint64_t h) {
  const engine::DrawList list = engine::BuildDrawList(engine);
  h = Mix(h, static_cast<std::int64_t>(list.quads.size()));
  for (const auto& q : list.quads) {
    for (const auto& c : q.corners) {
      h = Mix(h, std::llround(c.x * 10.f));
      h = Mix(h, std::llround(c.y * 10.f));
    }
    h = Mix(h, std::llround(q.tint.a * 1000.f));
    h = Mix(h, std::llround(q.tint.r * 1000.f));
    h = Mix(h, static_cast<std::int64_t>(q.material));
  }
  return h;
}

TEST(Determinism, FixedMode0RunHashesToTheSameFrames) {
  engine::Engine engine({.seed = 42});
  engine.Provide(std::make_shared<engine::PrefsStore>());
  engine.Provide(std::make_shared<engine::ResourceStore>(PUZZLEZOO_ASSETS_DIR));
  game::WorldMapController::SetSelectedWorldMap("Map_Home");
  game::WorldMapController::SetSelectedStartAnimal("");
  game::WorldMapController::SetDesiredGameScene("Game_Mode_0");
  engine.Scenes().Register("Game_Mode_0", game::scenes::BuildGameMode0);
  auto load = engine.Scenes().RequestSceneLoad("Game_Mode_0");

  std::uint64_t h = 0;
  const engine::Vec2 from{1150.f, 740.f};
  const engine::Vec2 to{560.f, 630.f};
  for (int frame = 1; frame <= 20 * 60; ++frame) {
    // A finger drags from the top-left slot to the silhouette once the board is open.
    if (frame >= 15 * 60 && frame <= 15 * 60 + 30) {
      using P = engine::PointerEvent::Phase;
      const int i = frame - 15 * 60;
      const P phase = i == 0 ? P::Down : (i == 30 ? P::Up : P::Move);
      engine.Input().Push(
          {1, phase, engine::PointerEvent::Device::Touch, engine::Vec2::Lerp(from, to, i / 30.f)});
    }
    engine.Frame(1.0 / 60.0);
    if (frame % 30 == 0) h = HashFrame(engine, h);
  }
  constexpr std::uint64_t kExpected = 902337474362511273ull;
  EXPECT_EQ(h, kExpected) << "frames changed; if on purpose, set kExpected = " << h << "ull";
  engine.Shutdown();
}

}  // namespace
