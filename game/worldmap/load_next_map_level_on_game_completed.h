// LoadNextMapLevelOnGameCompleted: on the game-mode scene's controller object. When the queue of
// animals is done it plays the scene's celebration (the bigger one after the last location), then
// unlocks the next location (where it unlocks by itself), selects it and goes
// back to the map, where the figure walks there; after the last location it goes to the main menu.
#pragma once

#include "engine/async/async_op.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reactive/subscription.h"

#include "game/framework/task_queue_game_controller.h"

#include <string>

namespace game {

class LoadNextMapLevelOnGameCompleted : public engine::Component {
 public:
  void LoadNextMap();
  /// Leaves for `sceneName` behind the curtain, replacing a switch already under way.
  void EnterScene(const std::string& sceneName);

 protected:
  void OnCreated() override;
  void Start() override;
  void OnDestroyed() override;

 private:
  engine::AsyncOp<> CelebrateAndLeave();

  engine::Ref<TaskQueueGameController> _gameController;
  engine::Subscription completed_;
};

}  // namespace game
