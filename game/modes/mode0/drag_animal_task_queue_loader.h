// DragAnimalTaskQueueLoader: builds, when the scene is created, one mode 0 task per animal of the
// selected location from the picked animal to the end of the list.
#pragma once

#include "game/framework/task_queue_loader.h"
#include "game/modes/mode0/drag_animal_task_data.h"

#include <memory>

namespace game {

class WorldMapConfig;

class DragAnimalTaskQueueLoader : public TaskQueueLoader {
 public:
  std::shared_ptr<GameTaskQueue> LoadTasks() override { return _preloadTasks; }

  /// The levels for `location` from `startAnimal` on, with three others drawn for each.
  static std::vector<DragAnimalTaskData> BuildLevels(const WorldMapConfig& location,
                                                     const std::string& startAnimal);

 protected:
  void OnCreated() override;

 private:
  std::shared_ptr<GameTaskQueue> _preloadTasks = std::make_shared<GameTaskQueue>();
};

}  // namespace game
