// TaskQueueLoader: the component that builds a game-mode scene's queue of tasks.
#pragma once

#include "engine/core/component.h"

#include "game/framework/game_task.h"

#include <deque>
#include <memory>

namespace game {

using GameTaskQueue = std::deque<std::shared_ptr<GameTask>>;

class TaskQueueLoader : public engine::Component {
 public:
  /// The scene's queue, first in first out. Loaders build it once and return the same queue on
  /// every call; whoever runs it dequeues from it. May be null.
  virtual std::shared_ptr<GameTaskQueue> LoadTasks() = 0;
};

}  // namespace game
