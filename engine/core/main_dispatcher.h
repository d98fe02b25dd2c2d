// The engine's one main-thread dispatcher, where worker threads hand results back to the game.
#pragma once

#include "engine/async/main_thread_dispatcher.h"

#include <memory>

namespace engine {

class Engine;

/// The engine's main-thread dispatcher: created and made current on first use and drained at the
/// start of every frame, before input and before any component runs. Work that throws is logged
/// as an error.
std::shared_ptr<MainThreadDispatcher> MainDispatcher(Engine& engine);

}  // namespace engine
