// The levels of both assembly modes (1 and 2) and the task queue loader they share:
// BuildPartLevels lists the animals to put together, PartTaskQueueLoader<Task> makes one task of
// the mode per level when the scene is created.
#pragma once

#include "game/framework/task_queue_loader.h"
#include "game/modes/parts/drag_animal_part_task_data.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class WorldMapConfig;

/// The levels of `location` from the first animal whose id is `startAnimal` (the first animal
/// when none is) to the end. Empty entries are passed over; an animal without parts could never
/// be completed, so it is left out with one warning naming it.
std::vector<DragAnimalPartTaskData> BuildPartLevels(const WorldMapConfig& location,
                                                    const std::string& startAnimal);

/// The selected location's levels, after the line "Load world map asset from path WorldMap/<id>";
/// empty when the location does not exist.
std::vector<DragAnimalPartTaskData> LoadSelectedPartLevels();

/// The queue of one assembly mode: a `Task` per level of LoadSelectedPartLevels, built when the
/// component is created.
template <class Task>
class PartTaskQueueLoader : public TaskQueueLoader {
 public:
  std::shared_ptr<GameTaskQueue> LoadTasks() override { return _preloadTasks; }

 protected:
  void OnCreated() override {
    _preloadTasks = std::make_shared<GameTaskQueue>();
    for (auto& level : LoadSelectedPartLevels())
      _preloadTasks->push_back(std::make_shared<Task>(std::move(level)));
  }

 private:
  std::shared_ptr<GameTaskQueue> _preloadTasks = std::make_shared<GameTaskQueue>();
};

}  // namespace game
