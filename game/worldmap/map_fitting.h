// The two components that fit the world map to the screen's shape.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_fitter.h"

namespace game {

/// Stretches its object horizontally so that the map, laid out at the canvas fitter's reference
/// size, spans the whole width of the screen: scale x = screen aspect / reference aspect. The
/// locations are its children, so they keep their places on the map picture.
class LocationPositionChanger : public engine::Component {
 protected:
  void OnCreated() override;
  void Update() override;

 private:
  void Apply();

  engine::Ref<engine::CanvasFitter> _canvasScaler;
  float _lastRatio = 0.f;
};

/// True when the screen is narrower than 16:9: the default map picture shows, else the wide one.
bool NarrowMapBackground(engine::Engine& engine);

/// Shows the default map picture on screens narrower than 16:9 and the wide one on 16:9 and wider.
class BackgroundSwitcher : public engine::Component {
 public:
  struct Def {
    engine::Ref<engine::SceneObject> defaultBackground;
    engine::Ref<engine::SceneObject> stretchBackground;
  };
  BackgroundSwitcher() = default;
  explicit BackgroundSwitcher(const Def& def)
      : _defaultBackground(def.defaultBackground), _stretchBackground(def.stretchBackground) {}

 protected:
  void OnCreated() override;
  void Update() override;

 private:
  void Apply();

  engine::Ref<engine::SceneObject> _defaultBackground;
  engine::Ref<engine::SceneObject> _stretchBackground;
  float _lastRatio = 0.f;
};

/// Undoes the horizontal stretch of the map on a picture placed on it, so that landmarks and the
/// player figure keep their own shape on any screen.
class KeepUprightOnStretchedMap : public engine::Component {
 protected:
  void Update() override;
};

}  // namespace game
