/*
 * Fits a root canvas to the screen, on creation and at each ApplyScreen call, by choosing a scale
 * and dividing the screen size by it so that the scaled canvas covers the screen.
 */
#include "engine/ui/canvas.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_fitter.h"
#include "engine/ui/pointer_router.h"

namespace engine {

namespace {
Vec2 ScreenSize(Engine& e) {
  return {static_cast<float>(e.Settings().screenWidth),
          static_cast<float>(e.Settings().screenHeight)};
}
}  // namespace

float Canvas::ScaleFactor() const {
  const CanvasFitter* scaler = Get<CanvasFitter>();
  return scaler ? scaler->ScaleFactor(ScreenSize(GetEngine())) : 1.f;
}

bool Canvas::IsRootCanvas() const {
  // Starts at the parent, so the canvas does not find itself.
  for (SceneObject* p = Object().Parent(); p; p = p->Parent())
    if (p->Get<Canvas>()) return false;
  return true;
}

void Canvas::ApplyScreen() {
  if (!IsRootCanvas()) return;
  const Vec2 screen = ScreenSize(GetEngine());
  float scale = ScaleFactor();
  if (scale <= 0.f) scale = 1.f;
  Transform& t = GetTransform();
  t.SetLocalRotation(0.f);
  t.SetLocalScale(scale);
  t.SetPivot({0.5f, 0.5f});
  t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // For a 1280 x 720 screen and a scale of 2/3, the size is 1920 x 1080 and the position (640,
  // 360).
  t.SetSize(screen / scale);
  t.SetPosition(screen * 0.5f);
}

void Canvas::OnCreated() {
  // A scene with a canvas takes pointer input: make sure the engine has a pointer router.
  PointerRouter::Ensure(GetEngine());
  ApplyScreen();
}

}  // namespace engine
