// The peers' small screen built with this engine and shown in its window: a background, a target,
// four cards, a character that bobs and turns on a 1.5 s loop and card 1 dragged onto the target
// over 1 s every 3 s. measure.py builds it against the engine's libraries and runs it beside the
// bare SDL2 floor, so the window backend is measured on the same picture as the floor draws.
//
// Usage: anchor_scene ASSETS_DIR SECONDS (0: quit after the first frame). Prints the backend's
// "window: first frame shown" line.
#include "engine/backend/main_loop.h"
#include "engine/backend/sdl_backend.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/store/resource_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_fitter.h"
#include "engine/ui/image.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr float kW = 1280.f, kH = 720.f;

// Centre in engine space (y up) of a 256x256 card whose top-left corner is (x, y) from the top.
engine::Vec2 FromTopLeft(float x, float y) { return {x + 128.f, kH - (y + 128.f)}; }

float SmoothStep(float x) {
  x = engine::ClampToUnit(x);
  return x * x * (3.f - 2.f * x);
}

class AnchorMotion : public engine::Component {
 public:
  engine::SceneObject* card = nullptr;
  engine::SceneObject* character = nullptr;

  void Update() override {
    const float t = static_cast<float>(engine::Engine::Current().GetTime().TimeInScene());
    const float k = SmoothStep((std::fmod(t, 3.f) - 0.5f) / 1.f);
    card->GetTransform().SetAnchoredPosition(
        engine::Vec2::Lerp(FromTopLeft(40.f, 440.f), FromTopLeft(960.f, 100.f), k));
    const float bob = std::sin(t * 2.f * engine::kPi / 1.5f);
    character->GetTransform().SetAnchoredPosition(FromTopLeft(500.f, 150.f + 20.f * bob));
    character->GetTransform().SetLocalRotation(-5.f * bob);  // the floor turns clockwise
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: anchor_scene ASSETS_DIR SECONDS\n");
    return 2;
  }
  const std::string assets = argv[1];
  const double seconds = std::atof(argv[2]);
  engine::Engine engine;
  engine::Log::AddSink([](const engine::LogRecord& r) {
    std::printf("%s\n", r.text.c_str());
    std::fflush(stdout);
  });
  auto store = std::make_shared<engine::ResourceStore>(assets);
  engine.Provide(store);
  engine.Scenes().Register("Anchor", [store](engine::Scene& scene) {
    auto& canvasObject = scene.CreateObject("Canvas");
    canvasObject.Add<engine::CanvasFitter>().SetReferenceSize({kW, kH});
    canvasObject.Add<engine::Canvas>();
    auto add = [&](const char* picture, engine::Vec2 centre,
                   engine::Vec2 size) -> engine::SceneObject& {
      auto& o = canvasObject.CreateChild(picture);
      o.GetTransform().SetAnchors({0.f, 0.f}, {0.f, 0.f});
      o.GetTransform().SetSize(size);
      o.GetTransform().SetAnchoredPosition(centre);
      o.Add<engine::Image>().SetSprite(store->LoadSprite(std::string(picture) + ".png"));
      return o;
    };
    add("background", {kW / 2, kH / 2}, {kW, kH});
    add("target", FromTopLeft(960.f, 100.f), {256.f, 256.f});
    const float hx[4] = {40.f, 320.f, 600.f, 880.f};
    engine::SceneObject* cards[4];
    for (int i = 3; i >= 0; --i) {
      const std::string name = "card" + std::to_string(i + 1);
      cards[i] = &add(name.c_str(), FromTopLeft(hx[i], 440.f), {256.f, 256.f});
    }
    auto& character = add("character", FromTopLeft(500.f, 150.f), {256.f, 256.f});
    auto& motion = scene.CreateObject("Motion").Add<AnchorMotion>();
    motion.card = cards[0];
    motion.character = &character;
  });

  auto backend = engine::CreateSdlBackend({.renderer = "software"});
  std::string error;
  if (!backend->Open(engine, error)) {
    std::fprintf(stderr, "anchor_scene: %s\n", error.c_str());
    return 1;
  }
  auto load = engine.Scenes().RequestSceneLoad("Anchor");
  engine::MainLoopOptions loop;
  if (seconds > 0) {
    loop.quitAfterSeconds = seconds;
  } else {
    // Quit once a frame has been shown.
    auto* sdl = static_cast<engine::SdlBackend*>(backend.get());
    loop.stop = [sdl] { return sdl->PresentedFrames() > 0; };
  }
  engine::RunMainLoop(engine, *backend, loop);
  engine.Shutdown();
  backend->Close();
  return 0;
}
