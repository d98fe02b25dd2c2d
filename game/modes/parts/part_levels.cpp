/*
 * Turns a location's animal list into assembly levels, one per animal that has parts, for a given
 * location or the selected one.
 */
#include "game/modes/parts/part_levels.h"

#include "engine/core/log.h"

#include "game/content/world_map_config.h"
#include "game/modes/board/level_queue.h"
#include "game/worldmap/world_map_controller.h"

namespace game {

std::vector<DragAnimalPartTaskData> BuildPartLevels(const WorldMapConfig& location,
                                                    const std::string& startAnimal) {
  const auto& animals = location.Animals();
  std::vector<DragAnimalPartTaskData> levels;
  // The list does not wrap round: with 5 animals and a start index of 2, only indices 2, 3 and 4
  // are visited.
  for (std::size_t i = StartIndex(animals, startAnimal); i < animals.size(); ++i) {
    const AnimalConfigPtr& animal = animals[i];
    if (!animal) continue;
    if (animal->PartConfigs().empty()) {
      engine::Log::Warning("The animal " + animal->AnimalId() +
                           " has no parts to assemble and is left out");
      continue;
    }
    levels.push_back({animal});
  }
  return levels;
}

std::vector<DragAnimalPartTaskData> LoadSelectedPartLevels() {
  const auto location = LoadSelectedLocation();
  // With no levels, the task queue built from them stays empty.
  if (!location) return {};
  return BuildPartLevels(*location, WorldMapController::SelectedStartAnimal());
}

}  // namespace game
