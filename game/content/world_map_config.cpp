#include "game/content/world_map_config.h"

#include "engine/store/resource_store.h"

#include "game/content/content_id.h"
#include "game/content/detail/content_error.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

using nlohmann::json;

using detail::Malformed;

}  // namespace

WorldMapConfig::WorldMapConfig(WorldMapConfigDef def)
    : assetName_(std::move(def.mapId)),
      _isAutoUnlock(def.isAutoUnlock),
      _animals(std::move(def.animals)),
      _gameplayBackground(std::move(def.gameplayBackground)),
      _nextLevelMapId(std::move(def.nextLevelMapId)) {}

std::shared_ptr<const WorldMapConfig> WorldMapConfig::Load(const std::string& id) {
  // The asset's file name is its id. Refusing anything but a plain name keeps an edited settings
  // file from steering loads into other folders or loading a second copy of a location.
  if (id.empty()) return nullptr;  // no location (the last one has no next)
  if (!IsPlainId(id)) {
    engine::Log::Warning("Refused location id \"" + id +
                         "\": a location id is a plain name (letters, digits, _ and -); nothing "
                         "was loaded.");
    return nullptr;
  }
  return engine::Resources().Load<WorldMapConfig>("WorldMap/" + id);
}

std::shared_ptr<WorldMapConfig> WorldMapConfig::LoadAsset(engine::ResourceStore& store,
                                                          const std::string& path) {
  const std::string file = engine::ResourceStore::JsonPath(path);
  const auto doc = detail::LoadContentJson(store, path);
  if (!doc) return nullptr;
  WorldMapConfigDef def;
  def.mapId = engine::ResourceStore::AssetId(path);
  std::vector<std::string> animalIds;
  try {
    if (!doc->is_object()) throw Malformed{"", "the file must hold a JSON object"};
    if (const auto v = doc->find("isAutoUnlock"); v != doc->end() && !v->is_null()) {
      if (!v->is_boolean()) throw Malformed{"isAutoUnlock", "expected true or false"};
      def.isAutoUnlock = v->get<bool>();
    }
    const auto animals = doc->find("animals");
    if (animals == doc->end()) throw Malformed{"animals", "is required"};
    if (!animals->is_array()) throw Malformed{"animals", "expected an array of animal ids"};
    if (animals->size() > kMaxAnimals) {
      throw Malformed{"animals", std::to_string(animals->size()) + " entries, at most " +
                                     std::to_string(kMaxAnimals) + " are read"};
    }
    for (std::size_t i = 0; i < animals->size(); ++i) {
      if (!(*animals)[i].is_string()) {
        throw Malformed{"animals[" + std::to_string(i) + "]", "expected an animal id"};
      }
      animalIds.push_back((*animals)[i].get<std::string>());
    }
    if (const auto v = doc->find("gameplayBackground"); v != doc->end() && !v->is_null()) {
      engine::LoadError spriteError;
      def.gameplayBackground = store.LoadSpriteRef(*v, spriteError);
      if (!def.gameplayBackground) throw Malformed{"gameplayBackground", spriteError.message};
    }
    if (const auto v = doc->find("nextLevelMapId"); v != doc->end() && !v->is_null()) {
      if (!v->is_string()) throw Malformed{"nextLevelMapId", "expected a location id"};
      def.nextLevelMapId = v->get<std::string>();
    }
  } catch (const Malformed& m) {
    detail::LogContentError(file, m.field, m.what);
    return nullptr;
  } catch (const json::exception& e) {
    detail::LogContentError(file, "", e.what());
    return nullptr;
  }

  // The location's own fields are sound; an animal that cannot be loaded is left out so that the
  // rest of the location stays playable.
  for (std::size_t i = 0; i < animalIds.size(); ++i) {
    const std::string& id = animalIds[i];
    const std::string field = "animals[" + std::to_string(i) + "]";
    const std::string animalPath = "Animals/" + id;
    if (!IsPlainId(id)) {
      detail::LogContentError(file, field,
                              "\"" + id + "\" is not an animal id (letters, digits, _ and -)");
      continue;
    }
    if (!store.Exists(engine::ResourceStore::JsonPath(animalPath))) {
      detail::LogContentError(file, field,
                              "no animal \"" + id + "\" (" +
                                  engine::ResourceStore::JsonPath(animalPath) + " is missing)");
      continue;
    }
    // A malformed animal has logged its own line (once: the store caches the failure).
    if (auto animal = store.Load<AnimalConfig>(animalPath))
      def.animals.push_back(std::move(animal));
  }
  return std::make_shared<WorldMapConfig>(std::move(def));
}

}  // namespace game
