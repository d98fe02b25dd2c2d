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
    std::string mapId;                            ///< the location's content id
    engine::Ref<engine::SceneObject> lock;        ///< the lock icon
    engine::Ref<engine::SceneObject> standPoint;  ///< where the player figure stands
  };
  LocationOnMap() = default;
  explicit LocationOnMap(Def def) { Configure(std::move(def)); }
  void Configure(Def def) {
    mapId_ = std::move(def.mapId);
    _lock = def.lock;
    _standPoint = def.standPoint;
  }

  /// Whether the location can be chosen; false until the map says otherwise.
  engine::ObservableValue<bool>& Unlocked() { return unlocked_; }
  /// The location's content, loaded when first asked for (its animals may arrive later than the
  /// map: see ContentPackages); null without content.
  std::shared_ptr<const WorldMapConfig> RefConfig() const { return WorldMapConfig::Load(mapId_); }
  engine::SceneObject* StandPoint() const { return _standPoint.Get(); }
  /// The location's id.
  const std::string& MapId() const { return mapId_; }

  engine::Color lockedColor{0.369f, 0.369f, 0.369f, 1.f};

 protected:
  void Start() override;

 private:
  engine::ObservableValue<bool> unlocked_{false};
  std::string mapId_;
  engine::Ref<engine::SceneObject> _lock;
  engine::Ref<engine::SceneObject> _standPoint;
};

}  // namespace game
