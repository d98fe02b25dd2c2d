// GameTask: one unit of play in a game-mode scene, run through three phases in a fixed order
// (start, logic, completion), all observing one token that combines the task's own cancellation
// with the runner's.
#pragma once

#include "engine/async/async_op.h"
#include "engine/async/cancel.h"

namespace game {

class GameTask {
 public:
  GameTask() = default;
  virtual ~GameTask() = default;
  GameTask(const GameTask&) = delete;
  GameTask& operator=(const GameTask&) = delete;

  /// Runs OnStart, TaskLogic and OnCompleted in order with a token linked to the task's own
  /// source and `externalToken`. Fails with the first phase's error, unchanged; later phases
  /// then do not run. Never checks the token itself between phases. The task must outlive the run.
  engine::AsyncOp<> Run(engine::CancelToken externalToken);
  /// Cancels the task's own source (and so the token of a run in progress, or of a later run).
  void Cancel() { _internalTokenSource.Cancel(); }

 protected:
  /// Prepares the board for this task.
  virtual engine::AsyncOp<> OnStart(engine::CancelToken cancellationToken) = 0;
  /// Completes when the player has finished the task.
  virtual engine::AsyncOp<> TaskLogic(engine::CancelToken cancellationToken) = 0;
  /// Tidies up after the task.
  virtual engine::AsyncOp<> OnCompleted(engine::CancelToken cancellationToken) = 0;

 private:
  engine::CancelSource _internalTokenSource;
};

}  // namespace game
