// One background worker for the engine's decoding ahead (short sound clips, pictures of a scene
// about to be shown): jobs run one at a time, in the order they were queued. At exit the jobs not
// started are dropped and the worker is joined.
#pragma once

#include <functional>

namespace engine {

/// True when the build has threads; without them nothing runs in the background.
bool BackgroundWorkAvailable();

/// Queues `job` for the worker (started on first use). Does nothing without threads.
void RunInBackground(std::function<void()> job);

}  // namespace engine
