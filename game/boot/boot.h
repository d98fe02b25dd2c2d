// Boot: the one start-up path of every build of the game. The entry (the desktop executable, the
// browser module) parses its own inputs, makes its engine and its backend, then calls Boot, which
// sets up the engine's services (settings, content, analytics, pointer routing, tweens),
// registers the scenes, opens the backend and requests the first scene. What only one platform
// needs comes in through the options' hooks.
#pragma once

#include "engine/core/engine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Backend;
class PrefsStore;
}  // namespace engine

namespace game {

/// The engine's configuration for this game: `seed` and the game's names.
engine::EngineConfig GameEngineConfig(std::uint64_t seed);

struct BootOptions {
  /// Settings, saves and the analytics diary. The diary stays in memory when this is not a
  /// folder (the settings store reports that folder once).
  std::filesystem::path dataDir;
  /// The content folder.
  std::filesystem::path assetsDir;
  /// The first scene; empty for the game's own first scene.
  std::string firstScene;
  /// An unknown first scene is replaced by the game's first one, with a warning, instead of
  /// failing the boot (the browser, whose scene comes from the page's address).
  bool unknownSceneStartsFirstScene = false;
  /// The language asked for (the command line); empty: the settings' choice, else the system's.
  std::string language;
  /// The system's languages, most wanted first: locale names or language tags (the desktop's
  /// locale, the browser's languages). See SpokenLanguage::Choose.
  std::vector<std::string> systemLanguages;
  /// Runs once the settings store is open, before anything reads it.
  std::function<void(engine::PrefsStore&)> prefsOpened;
  /// Runs after the backend is open, right before the first scene is requested.
  std::function<void(engine::Engine&)> beforeFirstScene;
};

enum class BootResult {
  Started,       ///< the first scene is requested; the entry runs the loop
  UnknownScene,  ///< the first scene is not one of the game's (a usage error)
  BackendFailed  ///< the window, canvas or devices could not be opened
};

/// Boots `engine` on `backend`. Anything but Started leaves `error` set to one line saying why
/// (the entry prints it and exits) and the backend not open.
BootResult Boot(engine::Engine& engine, engine::Backend& backend, const BootOptions& options,
                std::string& error);

}  // namespace game
