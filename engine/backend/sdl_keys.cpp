/*
 * Turns SDL keyboard and game controller events into one stream of key records, so both devices
 * give the same keys. Translate looks each press or release up in one of two tables and appends
 * what it finds. It also opens and closes controllers as they come and go, because SDL sends
 * button events only for opened ones.
 */
#include "engine/backend/sdl_keys.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

std::optional<Key> FromKeyboard(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_TAB:
      return (k.mod & KMOD_SHIFT) != 0 ? Key::BackTab : Key::Tab;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_ESCAPE:
      return Key::Escape;
    default:
      return std::nullopt;
  }
}

std::optional<Key> FromController(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Enter;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START:
      return Key::Escape;
    case SDL_CONTROLLER_BUTTON_X:
      return Key::Space;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return Key::Tab;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return Key::BackTab;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Must run while SDL's controller subsystem is still up, since the handles belong to it.
SdlKeys::~SdlKeys() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

bool SdlKeys::Translate(const SDL_Event& event, std::vector<KeyEvent>& out) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is swallowed, so a held key gives a single press.
      if (event.key.repeat != 0) return true;
      if (const auto key = FromKeyboard(event.key.keysym))
        out.push_back({*key, event.type == SDL_KEYDOWN});
      // Unmapped keys also return true: the result tells the kind of event, not whether a record
      // was added.
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const auto key = FromController(event.cbutton.button))
        out.push_back({*key, event.type == SDL_CONTROLLERBUTTONDOWN});
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is a device index here but an instance id on removal, hence the lookup there.
      if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which))
        controllers_.push_back(c);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
      const auto it = std::find(controllers_.begin(), controllers_.end(), gone);
      // A controller that was never opened looks up as null, which the list never holds.
      if (it != controllers_.end()) {
        SDL_GameControllerClose(*it);
        controllers_.erase(it);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine
