/*
 * Fits the map to the screen by comparing aspect ratios each frame. One component stretches the
 * map, one picks its background picture, and one cancels the stretch for objects placed on the
 * map.
 */
#include "game/worldmap/map_fitting.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace game {
namespace {

float ScreenRatio(engine::Engine& e) {
  const auto& s = e.Settings();
  // A height of 0 counts as 1, so the division stays defined.
  return static_cast<float>(s.screenWidth) / static_cast<float>(std::max(1, s.screenHeight));
}

}  // namespace

void LocationPositionChanger::OnCreated() {
  _canvasScaler = Object().FindUpward<engine::CanvasFitter>();
  Apply();
}

void LocationPositionChanger::Update() {
  const float ratio = ScreenRatio(GetEngine());
  // The stored ratio starts at 0, so the first update applies the scale once more.
  if (ratio == _lastRatio) return;
  Apply();
  _lastRatio = ratio;
}

void LocationPositionChanger::Apply() {
  if (!_canvasScaler) return;
  const engine::Vec2 ref = _canvasScaler->ReferenceSize();
  // On a 2400x1080 screen with a 1920x1080 reference, x becomes 2.222 / 1.778 = 1.25.
  GetTransform().SetLocalScale({ScreenRatio(GetEngine()) / (ref.x / ref.y), 1.f});
}

void BackgroundSwitcher::OnCreated() { Apply(); }

void BackgroundSwitcher::Update() {
  const float ratio = ScreenRatio(GetEngine());
  if (ratio == _lastRatio) return;
  Apply();
  _lastRatio = ratio;
}

bool NarrowMapBackground(engine::Engine& engine) {
  const auto& s = engine.Settings();
  // Whole numbers keep the 16:9 border exact: 1920x1080 gives 17280 on both sides, so it counts as
  // wide.
  return static_cast<long long>(s.screenHeight) * 16 > static_cast<long long>(s.screenWidth) * 9;
}

void BackgroundSwitcher::Apply() {
  const bool narrower = NarrowMapBackground(GetEngine());
  if (_defaultBackground) _defaultBackground->SetActiveFlag(narrower);
  if (_stretchBackground) _stretchBackground->SetActiveFlag(!narrower);
}

void KeepUprightOnStretchedMap::Update() {
  engine::Transform* parent = GetTransform().Parent();
  if (!parent) return;
  // The stretch of everything above, in x against y.
  const engine::Vec2 above = parent->WorldScale();
  if (above.x <= 0.f || above.y <= 0.f) return;
  // Under a stretch of (1.25, 1) x becomes 0.8, and 1.25 * 0.8 = 1.
  GetTransform().SetLocalScale({above.y / above.x, 1.f});
}

}  // namespace game
