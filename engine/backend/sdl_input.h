// SdlInput: turns SDL's mouse and finger events into the engine's pointer records.
//
// The mouse is pointer 0; each finger gets the smallest free id from 1 up while it is down.
// Positions become drawable pixels with the origin at the bottom-left (mouse coordinates come in
// window points, which differ from pixels on a high-DPI screen; finger coordinates come
// normalised to the window). Mouse events that SDL makes up from touches are dropped, so one
// touch never arrives twice. Moves of a pointer that is not down are not forwarded: nothing in
// the game reacts to hovering.
#pragma once

#include "engine/core/input.h"

#include <SDL.h>

#include <vector>

namespace engine {

class SdlInput {
 public:
  /// Window size in points and drawable size in pixels; both must be positive to map positions.
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

  /// Appends the records `event` stands for to `out`; returns true when it was a pointer event.
  bool Translate(const SDL_Event& event, std::vector<PointerEvent>& out);

  /// Ends every pointer that is down with a Cancel (focus lost, app sent to the background),
  /// since its release may never arrive.
  void CancelAll(std::vector<PointerEvent>& out);

  /// Fingers down right now.
  int FingersDown() const { return static_cast<int>(fingers_.size()); }
  bool MouseDown() const { return mouseButtons_ != 0; }

 private:
  struct Finger {
    SDL_TouchID touch = 0;
    SDL_FingerID finger = 0;
    int pointerId = 0;
    Vec2 position;
  };

  Vec2 FromWindowPoint(float x, float y) const;
  Vec2 FromNormalised(float x, float y) const;
  Finger* Find(SDL_TouchID touch, SDL_FingerID finger);
  int FreePointerId() const;

  int windowWidth_ = 1, windowHeight_ = 1;
  int drawableWidth_ = 1, drawableHeight_ = 1;
  unsigned mouseButtons_ = 0;  // bit per held button; the pointer is down while any is held
  Vec2 mousePosition_;
  std::vector<Finger> fingers_;
};

}  // namespace engine
