/*
 * Suspends a coroutine frame by frame while adding up the engine's scaled frame time.
 */
#include "engine/core/counted_wait.h"

#include "engine/async/awaitables.h"
#include "engine/core/engine.h"

namespace engine {

AsyncOp<> CountedWait(float seconds, float& elapsed, CountedWaitOptions options) {
  elapsed = 0.f;
  while (elapsed < seconds && (!options.keepWaiting || options.keepWaiting())) {
    if (options.eachFrame) options.eachFrame();
    // With seconds = 1 and frames of 0.4, elapsed reads 0.4, 0.8, 1.2 and the third resume ends
    // the wait.
    elapsed += static_cast<float>(Engine::Current().GetTime().DeltaTime());
    co_await NextFrame();
  }
}

AsyncOp<> CountedWait(float seconds, CountedWaitOptions options) {
  float elapsed = 0.f;
  AsyncOp<> wait = CountedWait(seconds, elapsed, std::move(options));
  co_await wait;
}

}  // namespace engine
