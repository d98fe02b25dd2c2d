// SdlKeys: turns SDL's key and game controller events into the engine's key records.
//
// Keys: the arrows, Tab (Shift+Tab is BackTab), Space, Enter (and the keypad's Enter) and Escape;
// held keys' repeats are dropped. A game controller's buttons mean the same: the d-pad the
// arrows, A Enter, B Escape, X Space, the shoulders Tab and BackTab, Start Escape. Controllers
// are opened as they are plugged in and closed when they go.
#pragma once

#include "engine/core/input.h"

#include <SDL.h>

#include <vector>

namespace engine {

class SdlKeys {
 public:
  SdlKeys() = default;
  ~SdlKeys();
  SdlKeys(const SdlKeys&) = delete;
  SdlKeys& operator=(const SdlKeys&) = delete;

  /// Appends the record `event` stands for to `out`; true when it was a key or controller event.
  bool Translate(const SDL_Event& event, std::vector<KeyEvent>& out);

 private:
  std::vector<SDL_GameController*> controllers_;
};

}  // namespace engine
