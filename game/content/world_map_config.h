// A location of the world map as authored content: its animals in play order, its background
// and the location that follows it.
#pragma once

#include "engine/core/sprite.h"

#include "game/content/animal_config.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class ResourceStore;
}

namespace game {

/// The fields of a hand-built WorldMapConfig (tests and tools); loaded ones come from JSON.
struct WorldMapConfigDef {
  std::string mapId;                     ///< asset name
  bool isAutoUnlock = true;              ///< finishing the previous location unlocks this one
  std::vector<AnimalConfigPtr> animals;  ///< play order
  engine::SpritePtr gameplayBackground;  ///< may be null
  std::string nextLevelMapId;            ///< empty: no next location
};

/// Content asset WorldMap/<MapId>.json (format: docs/content.md). Immutable.
class WorldMapConfig {
 public:
  explicit WorldMapConfig(WorldMapConfigDef def);

  /// The most entries of `animals` a location may list (ten times the shipped content's most);
  /// a longer list makes the file malformed.
  static constexpr std::size_t kMaxAnimals = 80;

  /// The location with id `id`, i.e. the asset at "WorldMap/" + id, through the engine's resource
  /// store (cached). Null when there is none (also for an empty id). An id that is not a plain
  /// name (IsPlainId: no folder, no extension) names no location: it loads nothing and logs a
  /// warning.
  static std::shared_ptr<const WorldMapConfig> Load(const std::string& id);

  /// Builds the location at resource path `path`. Null without a line when the file does not
  /// exist; null after one error line naming the file and the field when it is malformed. An
  /// animal that cannot be loaded is left out of the list with its own error line.
  static std::shared_ptr<WorldMapConfig> LoadAsset(engine::ResourceStore& store,
                                                   const std::string& path);

  /// The asset name: the file name without folder and extension.
  const std::string& MapId() const { return assetName_; }
  bool IsAutoUnlock() const { return _isAutoUnlock; }
  const std::vector<AnimalConfigPtr>& Animals() const { return _animals; }
  /// The picture behind the game boards; null when the location has none.
  const engine::SpritePtr& GameplayBackground() const { return _gameplayBackground; }
  /// The MapId of the following location; empty when there is none.
  const std::string& NextLevelMapId() const { return _nextLevelMapId; }

 private:
  std::string assetName_;
  bool _isAutoUnlock = true;
  std::vector<AnimalConfigPtr> _animals;
  engine::SpritePtr _gameplayBackground;
  std::string _nextLevelMapId;
};

using WorldMapConfigPtr = std::shared_ptr<const WorldMapConfig>;

}  // namespace game
