#include "game/framework/game_task.h"

namespace game {

engine::AsyncOp<> GameTask::Run(engine::CancelToken externalToken) {
  // The linked source is disposed when this frame ends, whether the run completes or fails.
  engine::CancelSource linked =
      engine::CancelSource::CreateLinked({_internalTokenSource.Token(), externalToken});
  const engine::CancelToken token = linked.Token();
  co_await OnStart(token);
  co_await TaskLogic(token);
  co_await OnCompleted(token);
  linked.Dispose();
}

}  // namespace game
