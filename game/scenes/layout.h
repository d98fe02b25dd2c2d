// Small helpers the scene builders use to lay objects out at the 1920x1080 reference resolution
// (origin bottom-left, y up), as an editor would.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_fitter.h"
#include "engine/ui/image.h"

#include <string>

namespace game::scenes {

inline constexpr engine::Vec2 kReference{1920.f, 1080.f};

/// A root object with a Canvas and a CanvasFitter that keeps the whole reference area visible on
/// any screen shape (see FitWholeReference).
engine::SceneObject& MakeCanvas(engine::Scene& scene, const std::string& name, int drawOrder = 0);

/// A child placed by the centre of its rectangle at `center` in reference pixels, measured from
/// the parent's lower-left corner, with `size`.
engine::SceneObject& MakeRect(engine::SceneObject& parent, const std::string& name,
                              engine::Vec2 center, engine::Vec2 size);
/// A child stretched over its parent's whole rectangle.
engine::SceneObject& MakeStretched(engine::SceneObject& parent, const std::string& name);
/// A reference-sized child centred on its parent and scaled to cover it (CoverParent): a
/// background or a stage that fills any screen shape without distortion.
engine::SceneObject& MakeCover(engine::SceneObject& parent, const std::string& name);
/// MakeRect plus an Image showing `sprite` (a resource path; empty for none).
engine::Image& MakeImage(engine::SceneObject& parent, const std::string& name,
                         const std::string& sprite, engine::Vec2 center, engine::Vec2 size);

/// Keeps the canvas fitter matching width on screens narrower than 16:9 and height on wider
/// ones, so the 1920x1080 design is never cut on any aspect ratio.
class FitWholeReference : public engine::Component {
 protected:
  void OnCreated() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();

  engine::Ref<engine::CanvasFitter> fitter_;  // found once, not every frame
};

/// Scales its object so that a `size` rectangle covers the parent's rectangle (a background
/// that fills any screen shape without distortion).
class CoverParent : public engine::Component {
 public:
  engine::Vec2 size = kReference;

 protected:
  void OnCreated() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
};

}  // namespace game::scenes
