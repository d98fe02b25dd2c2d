#include "game/modes/mode0/drag_animal_task_queue_loader.h"

#include "engine/core/engine.h"

#include "game/content/world_map_config.h"
#include "game/modes/board/level_queue.h"
#include "game/modes/mode0/drag_animal_task.h"
#include "game/worldmap/world_map_controller.h"

#include <algorithm>

namespace game {

void DragAnimalTaskQueueLoader::OnCreated() {
  _preloadTasks = std::make_shared<GameTaskQueue>();
  const auto location = LoadSelectedLocation();
  if (!location) return;
  for (auto& level : BuildLevels(*location, WorldMapController::SelectedStartAnimal())) {
    _preloadTasks->push_back(std::make_shared<DragAnimalTask>(std::move(level)));
  }
}

std::vector<DragAnimalTaskData> DragAnimalTaskQueueLoader::BuildLevels(
    const WorldMapConfig& location, const std::string& startAnimal) {
  const auto& animals = location.Animals();
  auto sameAnimal = [](const AnimalConfigPtr& a, const AnimalConfigPtr& b) {
    return a == b || (a && b && a->AnimalId() == b->AnimalId());
  };
  const std::size_t start = StartIndex(animals, startAnimal);
  engine::Random& random = engine::Engine::Current().GetRandom();
  std::vector<DragAnimalTaskData> levels;
  for (std::size_t i = start; i < animals.size(); ++i) {
    std::vector<AnimalConfigPtr> pool = animals;
    auto self = std::find_if(pool.begin(), pool.end(),
                             [&](const AnimalConfigPtr& a) { return sameAnimal(a, animals[i]); });
    if (self != pool.end()) pool.erase(self);
    std::vector<AnimalConfigPtr> others;
    // A location of one animal leaves nothing to draw from: that level shows only the right piece.
    while (!pool.empty() && others.size() < 3) {
      const int k = random.Index(static_cast<int>(pool.size()));
      others.push_back(pool[k]);
      if (pool.size() > 1) pool.erase(pool.begin() + k);
    }
    levels.push_back({animals[i], std::move(others)});
  }
  return levels;
}

}  // namespace game
