// CountedWait: the one way game code waits a span of game time while it watches a condition or
// reads how far the span has come (the curtain's open time and its backwards play, the cat's
// talk, the dog's walk-out).
//
// Each frame it goes on, the wait first tests `keepWaiting` and the count, runs `eachFrame`, then
// adds the frame's game-time delta to `elapsed` (float seconds, from 0) and waits for the next
// frame; the first addition happens in the frame the wait starts. It ends in the first frame in
// which `elapsed` has reached `seconds` or `keepWaiting` is false. A time scale of 0 holds it.
#pragma once

#include "engine/async/async_op.h"

#include <functional>

namespace engine {

struct CountedWaitOptions {
  std::function<bool()> keepWaiting = {};  ///< empty: wait the whole span
  std::function<void()> eachFrame = {};    ///< runs in every frame the wait goes on
};

/// Counts into `elapsed`, which the caller may read meanwhile; it must outlive the wait. Keep the
/// returned operation in a variable and await that: g++ 12 may destroy an argument twice when
/// the call sits inside the co_await expression.
AsyncOp<> CountedWait(float seconds, float& elapsed, CountedWaitOptions options = {});
/// The same with a count of its own.
AsyncOp<> CountedWait(float seconds, CountedWaitOptions options = {});

}  // namespace engine
