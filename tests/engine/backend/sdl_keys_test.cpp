/*
 * Feeds hand-built SDL events through one SdlKeys per test and checks the keys that come out.
 * Translate appends to a list that builds up over the calls, and its return value tells whether
 * the event was a key or button at all, even when nothing was appended. Names flattens that list,
 * so one string comparison checks keys, order and direction together.
 */
#include "engine/backend/sdl_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Key;
using engine::KeyEvent;

SDL_Event KeyboardKey(Uint32 type, SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

SDL_Event ControllerButton(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = button;
  return e;
}

// Down is + and up is -, each followed by a space, so expected strings end in one: Space pressed
// then released gives "Space+ Space- ".
std::string Names(const std::vector<KeyEvent>& keys) {
  std::string out;
  for (const KeyEvent& k : keys) out += std::string(KeyName(k.key)) + (k.down ? "+ " : "- ");
  return out;
}

TEST(SdlKeys, KeyboardKeysBecomeTheGamesKeysAndRepeatsAreDropped) {
  engine::SdlKeys keys;
  std::vector<KeyEvent> out;
  EXPECT_TRUE(keys.Translate(KeyboardKey(SDL_KEYDOWN, SDLK_TAB), out));
  EXPECT_TRUE(keys.Translate(KeyboardKey(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT), out));
  EXPECT_TRUE(keys.Translate(KeyboardKey(SDL_KEYDOWN, SDLK_SPACE), out));
  // A held key's repeat: still answered true, but it adds no second Space+.
  EXPECT_TRUE(keys.Translate(KeyboardKey(SDL_KEYDOWN, SDLK_SPACE, 0, 1), out));
  EXPECT_TRUE(keys.Translate(KeyboardKey(SDL_KEYUP, SDLK_SPACE), out));
  EXPECT_TRUE(keys.Translate(KeyboardKey(SDL_KEYDOWN, SDLK_KP_ENTER), out));
  EXPECT_TRUE(keys.Translate(KeyboardKey(SDL_KEYDOWN, SDLK_ESCAPE), out));
  EXPECT_TRUE(keys.Translate(KeyboardKey(SDL_KEYDOWN, SDLK_a), out)) << "a key, if not ours";
  EXPECT_EQ(Names(out), "Tab+ BackTab+ Space+ Space- Enter+ Escape+ ");
}

TEST(SdlKeys, ControllerButtonsMeanTheSameActions) {
  engine::SdlKeys keys;
  std::vector<KeyEvent> out;
  // Seven presses give six names: the guide button is answered true but adds nothing.
  for (Uint8 b : {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_UP,
                  SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
                  SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_GUIDE})
    EXPECT_TRUE(keys.Translate(ControllerButton(SDL_CONTROLLERBUTTONDOWN, b), out));
  EXPECT_TRUE(
      keys.Translate(ControllerButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), out));
  EXPECT_EQ(Names(out), "Right+ Up+ Enter+ Escape+ Space+ BackTab+ Enter- ");
  SDL_Event other{};
  other.type = SDL_MOUSEMOTION;
  EXPECT_FALSE(keys.Translate(other, out));
}

}  // namespace
