// A real window (SDL's dummy video driver, so no display is needed) runs the main loop while the
// automation driver drags a picture onto a target; the frame the window shows then matches the
// engine's software renderer. A second drag comes as SDL mouse events, the way a person's does.
#include "tests/common/engine_fixture.h"

#include "engine/automation/script_runner.h"
#include "engine/backend/main_loop.h"
#include "engine/backend/sdl_backend.h"
#include "engine/core/scene_object.h"
#include "engine/render/software_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_fitter.h"
#include "engine/ui/drag_handle.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tree.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::Vec2;

// Makes an opaque picture of one colour, four RGBA bytes per pixel. With a single flat colour,
// scaling cannot change an inner pixel, so the tests can compare exact colour values there.
engine::SpritePtr Solid(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = 255;
  }
  return engine::Sprite::FromTexture(engine::Texture::Create(size, size, std::move(px), "solid"));
}

// The board is laid out at 1920x1080 and the window is 640x360, so a layout position divided by
// three is the window position. The piece at (400, 400) starts near (133.3, 133.3) and the target
// at (1400, 700) lies near (466.7, 233.3), both counted from the bottom left.
class ScriptedDragInWindow : public testing_support::EngineTest {
 protected:
  ScriptedDragInWindow() {
    // SDL reads these variables when its video and audio systems start, so they must be set before
    // Open below.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LoadScene("Board", [](engine::Scene& scene) {
      auto& canvas = scene.CreateObject("Canvas");
      canvas.Add<engine::CanvasFitter>();
      canvas.Add<engine::Canvas>();
      auto add = [&](const char* name, Vec2 at, engine::SpritePtr sprite) -> engine::SceneObject& {
        auto& o = canvas.CreateChild(name);
        o.GetTransform().SetAnchors({0.f, 0.f}, {0.f, 0.f});
        o.GetTransform().SetSize({240.f, 240.f});
        o.GetTransform().SetAnchoredPosition(at);
        o.Add<engine::Image>().SetSprite(std::move(sprite));
        return o;
      };
      // Later children draw over earlier ones: the backdrop comes first and the piece last, which
      // is why the dragged piece hides the target.
      auto& backdrop = add("Backdrop", {960.f, 540.f}, Solid(8, 40, 90, 160));
      backdrop.GetTransform().SetSize({1920.f, 1080.f});
      add("Target", {1400.f, 700.f}, Solid(8, 230, 230, 230));
      add("Piece", {400.f, 400.f}, Solid(8, 240, 120, 20)).Add<engine::DragHandle>();
    });
    backend_ = std::make_unique<engine::SdlBackend>(
        engine::BackendConfig{.windowWidth = 640, .windowHeight = 360, .renderer = "software"});
    std::string error;
    EXPECT_TRUE(backend_->Open(engine_, error)) << error;
  }
  // This body runs before the base fixture is torn down, so the backend closes while the engine it
  // was opened with still exists.
  ~ScriptedDragInWindow() override { backend_->Close(); }

  Vec2 PieceScreenCentre() {
    auto* piece = CurrentScene().Find("Canvas/Piece");
    return piece->GetTransform().ToWorldPoint({0.f, 0.f});
  }
  /// Top-left-origin pixel of the window's capture at screen point `p` (y up).
  std::uint32_t WindowPixel(const std::vector<std::uint8_t>& rgba, int w, int h, Vec2 p) {
    // The capture's rows run from the top while `p` counts up from the bottom: y 233.3 in a window
    // 360 high is row 360 - 1 - 233 = 126. `p` must lie inside the window, or the index leaves the
    // buffer.
    const int x = static_cast<int>(p.x), y = h - 1 - static_cast<int>(p.y);
    const std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return (std::uint32_t{px[0]} << 16) | (std::uint32_t{px[1]} << 8) | px[2];
  }

  std::unique_ptr<engine::SdlBackend> backend_;
};

TEST_F(ScriptedDragInWindow, TheDraggedPictureShowsOnTheTargetAsTheSoftwareRendererDrawsIt) {
  std::string error;
  auto runner = engine::ScriptRunner::Parse(
      "wait-frames 2\ndrag Canvas/Piece to Canvas/Target 0.3\nwait-frames 2\n", "drag.txt", error);
  ASSERT_TRUE(runner) << error;
  std::vector<std::string> failures;
  runner->SetOutput([&](const std::string& line) { failures.push_back(line); });
  runner->Attach(engine_);
  // The stop condition normally ends the loop; ten seconds is the limit for a script that never
  // finishes, which the next assertion then reports.
  engine::MainLoopOptions loop{
      .quitAfterSeconds = 10.0, .stop = [&] { return runner->Finished(); }, .frameDone = {}};
  engine::RunMainLoop(engine_, *backend_, loop);
  ASSERT_TRUE(runner->Finished());
  EXPECT_EQ(runner->ExitCode(), 0) << (failures.empty() ? "" : failures[0]);
  EXPECT_GT(backend_->PresentedFrames(), 2);

  // The window is 640x360: the piece, scaled by a third, sits where the target is.
  const auto* target = CurrentScene().Find("Canvas/Target");
  const Vec2 targetCentre = target->GetTransform().ToWorldPoint({0.f, 0.f});
  EXPECT_NEAR(PieceScreenCentre().x, targetCentre.x, 2.f);
  EXPECT_NEAR(PieceScreenCentre().y, targetCentre.y, 2.f);

  const engine::DrawList list = engine::BuildDrawList(engine_);
  std::vector<std::uint8_t> shown;
  int w = 0, h = 0;
  ASSERT_TRUE(backend_->Capture(list, shown, w, h));
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 360);
  EXPECT_EQ(WindowPixel(shown, w, h, targetCentre), 0xF07814u) << "the piece covers the target";
  EXPECT_EQ(WindowPixel(shown, w, h, {400.f / 3.f, 400.f / 3.f}), 0x285AA0u)
      << "where the piece was, the backdrop shows";

  const engine::RgbaImage reference = engine::SoftwareRenderer(1).Render(list);
  ASSERT_EQ(reference.rgba.size(), shown.size());
  long differing = 0;
  for (std::size_t i = 0; i < shown.size(); i += 4)
    for (int k = 0; k < 3; ++k)
      if (std::abs(int{shown[i + k]} - int{reference.rgba[i + k]}) > 8) {
        // A pixel counts once however many of its channels are off, hence the break. The limit
        // below is 2 * (640 + 360) = 2000 of the 230400 pixels.
        ++differing;
        break;
      }
  // Solid pictures: only edge pixels may round differently.
  EXPECT_LT(differing, 2 * (w + h)) << differing << " pixels differ";
}

TEST_F(ScriptedDragInWindow, MouseEventsFromTheWindowDragThePiece) {
  // `stop` answers true from the start, so each RunMainLoop call is a single pass and the test
  // decides which event arrives before it.
  engine::MainLoopOptions oneFrame{
      .quitAfterSeconds = -1.0, .stop = [] { return true; }, .frameDone = {}};
  engine::RunMainLoop(engine_, *backend_, oneFrame);
  const Vec2 start = PieceScreenCentre();  // drawable pixels, y up; the window has no high DPI
  auto mouse = [](Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      // SDL counts y downwards from the top, so y 133 is sent as 227. Motion and button data share
      // a union, so only the member that fits `type` is filled.
      e.motion.x = static_cast<int>(at.x);
      e.motion.y = 360 - static_cast<int>(at.y);
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(at.x);
      e.button.y = 360 - static_cast<int>(at.y);
    }
    SDL_PushEvent(&e);
  };
  mouse(SDL_MOUSEBUTTONDOWN, start);
  engine::RunMainLoop(engine_, *backend_, oneFrame);
  for (int i = 1; i <= 10; ++i) {
    // Each move counts from the fixed start, not from the previous move, so cutting to whole
    // pixels does not add up over the ten steps.
    mouse(SDL_MOUSEMOTION, start + Vec2{10.f * i, 5.f * i});
    engine::RunMainLoop(engine_, *backend_, oneFrame);
  }
  mouse(SDL_MOUSEBUTTONUP, start + Vec2{100.f, 50.f});
  engine::RunMainLoop(engine_, *backend_, oneFrame);
  EXPECT_NEAR(PieceScreenCentre().x, start.x + 100.f, 1.5f);
  EXPECT_NEAR(PieceScreenCentre().y, start.y + 50.f, 1.5f);
}

}  // namespace
