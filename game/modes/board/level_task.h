// LevelTask: a game task that plays one level on its scene's board controller: the start phase
// clears the board and loads the level, the logic phase waits until the level has been left, the
// completion phase clears the board. `Controller` gives Clear(), LoadLevel(Data) and LevelExited();
// each mode names its task for the log ("<name> OnStart", "<name> Logic", "<name> OnCompleted").
#pragma once

#include "engine/async/awaitables.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"

#include "game/framework/game_task.h"
#include "game/modes/board/board_controller.h"

#include <stdexcept>
#include <string>

namespace game {

template <class Controller, class Data>
class LevelTask : public GameTask {
 public:
  LevelTask(std::string name, Data taskData)
      : name_(std::move(name)), _taskData(std::move(taskData)) {}
  const Data& TaskData() const { return _taskData; }

 protected:
  engine::AsyncOp<> OnStart(engine::CancelToken) override {
    engine::Log::Info(name_ + " OnStart");
    _taskController = BoardController::template Current<Controller>();
    if (!_taskController) {
      throw std::runtime_error(name_ + ": the scene has no " + Controller::kClassName);
    }
    _taskController->Clear();
    _taskController->LoadLevel(_taskData);
    co_return;
  }

  engine::AsyncOp<> TaskLogic(engine::CancelToken cancellationToken) override {
    engine::Log::Info(name_ + " Logic");
    if (!_taskController) co_return;
    const engine::Ref<Controller> controller = _taskController;
    // A controller destroyed with its scene ends the wait too; the token then fails it.
    auto exited =
        engine::WaitUntil([controller] { return !controller || controller->LevelExited().Value(); },
                          cancellationToken);
    co_await exited;
    cancellationToken.ThrowIfCancelled(name_ + " Logic");
    // Destroyed while the scene stays: the level was not played, so the run ends here rather
    // than going on as if it had been.
    if (!controller) throw std::runtime_error(name_ + ": the board controller was destroyed");
  }

  engine::AsyncOp<> OnCompleted(engine::CancelToken) override {
    engine::Log::Info(name_ + " OnCompleted");
    if (_taskController) _taskController->Clear();
    co_return;
  }

 private:
  std::string name_;
  Data _taskData;
  engine::Ref<Controller> _taskController;
};

}  // namespace game
