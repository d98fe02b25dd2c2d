#include "game/modes/mode0/drag_animal_task_queue_loader.h"

#include "engine/core/engine.h"

#include "game/content/world_map_config.h"
#include "game/dragdrop/opaque_shape.h"
#include "game/modes/board/level_queue.h"
#include "game/modes/mode0/drag_animal_task.h"
#include "game/worldmap/world_map_controller.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace game {

void DragAnimalTaskQueueLoader::OnCreated() {
  _preloadTasks = std::make_shared<GameTaskQueue>();
  const auto location = LoadSelectedLocation();
  if (!location) return;
  // Every card is matched against its animal's shape: made ahead, the first levels' first.
  std::vector<engine::SpritePtr> pictures;
  for (auto& level : BuildLevels(*location, WorldMapController::SelectedStartAnimal())) {
    if (level.ChosenAnimal) pictures.push_back(level.ChosenAnimal->FullSprite());
    for (const auto& other : level.OtherAnimals)
      if (other) pictures.push_back(other->FullSprite());
    _preloadTasks->push_back(std::make_shared<DragAnimalTask>(std::move(level)));
  }
  OpaqueShape::Prepare(pictures);
}

namespace {

// The location's animals without a few removed places, read by position without copying the list:
// each level draws from it, so building the levels stays linear in the animals.
class PoolWithout {
 public:
  PoolWithout(const std::vector<AnimalConfigPtr>& animals, std::size_t removed)
      : _animals(animals), removed_{removed} {}
  std::size_t Size() const { return _animals.size() - removed_.size(); }
  // The original index of the pool's `k`-th entry.
  std::size_t IndexOf(std::size_t k) const {
    for (const std::size_t r : removed_) k += r <= k ? 1 : 0;  // removed_ is sorted
    return k;
  }
  void Remove(std::size_t k) {
    const std::size_t index = IndexOf(k);
    removed_.insert(std::upper_bound(removed_.begin(), removed_.end(), index), index);
  }

 private:
  const std::vector<AnimalConfigPtr>& _animals;
  std::vector<std::size_t> removed_;
};

}  // namespace

std::vector<DragAnimalTaskData> DragAnimalTaskQueueLoader::BuildLevels(
    const WorldMapConfig& location, const std::string& startAnimal) {
  const auto& animals = location.Animals();
  // Each level's own animal is left out of its pool once (its first entry of the same id).
  std::unordered_map<std::string, std::size_t> firstById;
  std::vector<std::size_t> self(animals.size());
  std::size_t firstEmpty = animals.size();
  for (std::size_t i = 0; i < animals.size(); ++i) {
    if (!animals[i]) {
      firstEmpty = std::min(firstEmpty, i);
      self[i] = firstEmpty;
    } else {
      self[i] = firstById.try_emplace(animals[i]->AnimalId(), i).first->second;
    }
  }
  const std::size_t start = StartIndex(animals, startAnimal);
  engine::Random& random = engine::Engine::Current().GetRandom();
  std::vector<DragAnimalTaskData> levels;
  for (std::size_t i = start; i < animals.size(); ++i) {
    PoolWithout pool(animals, self[i]);
    std::vector<AnimalConfigPtr> others;
    // A location of one animal leaves nothing to draw from: that level shows only the right piece.
    while (pool.Size() > 0 && others.size() < 3) {
      const auto k = static_cast<std::size_t>(random.Index(static_cast<int>(pool.Size())));
      others.push_back(animals[pool.IndexOf(k)]);
      if (pool.Size() > 1) pool.Remove(k);
    }
    levels.push_back({animals[i], std::move(others)});
  }
  return levels;
}

}  // namespace game
