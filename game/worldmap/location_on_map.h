// LocationOnMap: one location button on the world map. Shows its lock state (grey with a lock
// while locked) and hands taps to the scene's WorldMapController.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/observable_value.h"

#include "game/content/world_map_config.h"

#include <memory>
#include <string>

namespace game {

class LocationOnMap : public engine::Component {
 public:
  struct Def {
    std::shared_ptr<const WorldMapConfig> refConfig;
    engine::Ref<engine::SceneObject> lock;        ///< the lock icon
    engine::Ref<engine::SceneObject> standPoint;  ///< where the player figure stands
  };
  LocationOnMap() = default;
  explicit LocationOnMap(Def def) { Configure(std::move(def)); }
  void Configure(Def def) {
    _refConfig = std::move(def.refConfig);
    _lock = def.lock;
    _standPoint = def.standPoint;
  }

  /// Whether the location can be chosen; false until the map says otherwise.
  engine::ObservableValue<bool>& Unlocked() { return unlocked_; }
  const std::shared_ptr<const WorldMapConfig>& RefConfig() const { return _refConfig; }
  engine::SceneObject* StandPoint() const { return _standPoint.Get(); }
  /// The location's id, or empty without content.
  std::string MapId() const { return _refConfig ? _refConfig->MapId() : std::string(); }

  engine::Color lockedColor{0.369f, 0.369f, 0.369f, 1.f};

 protected:
  void Start() override;

 private:
  engine::ObservableValue<bool> unlocked_{false};
  std::shared_ptr<const WorldMapConfig> _refConfig;
  engine::Ref<engine::SceneObject> _lock;
  engine::Ref<engine::SceneObject> _standPoint;
};

}  // namespace game
