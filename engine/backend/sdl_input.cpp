/*
 * Turns SDL mouse and finger events into pointer records by tracking which buttons and fingers are
 * down. SetSizes supplies the scale that Translate uses to map positions, so it has to run again
 * after a resize. Translate updates the held state and appends records to the caller's list in
 * event order. CancelAll ends whatever that state still holds and clears it, so a release that
 * arrives later adds no record.
 */
#include "engine/backend/sdl_input.h"

#include <algorithm>

namespace engine {

void SdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // Sizes below 1 become 1, which keeps the divisions in FromWindowPoint away from zero.
  windowWidth_ = std::max(1, windowWidth);
  windowHeight_ = std::max(1, windowHeight);
  drawableWidth_ = std::max(1, drawableWidth);
  drawableHeight_ = std::max(1, drawableHeight);
}

Vec2 SdlInput::FromWindowPoint(float x, float y) const {
  const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  // Scaled first, then flipped: with a 600-point window on 1200 pixels, y = 100 becomes 1200 - 200
  // = 1000.
  return {x * sx, static_cast<float>(drawableHeight_) - y * sy};
}

Vec2 SdlInput::FromNormalised(float x, float y) const {
  return {x * static_cast<float>(drawableWidth_), (1.f - y) * static_cast<float>(drawableHeight_)};
}

// The result points into fingers_, so it holds only until an entry is added or erased.
SdlInput::Finger* SdlInput::Find(SDL_TouchID touch, SDL_FingerID finger) {
  for (Finger& f : fingers_)
    if (f.touch == touch && f.finger == finger) return &f;
  return nullptr;
}

int SdlInput::FreePointerId() const {
  // Ends after at most one more step than there are fingers; with ids 1 and 3 taken it returns 2.
  for (int id = 1;; ++id) {
    const bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                  [id](const Finger& f) { return f.pointerId == id; });
    if (!used) return id;
  }
}

bool SdlInput::Translate(const SDL_Event& event, std::vector<PointerEvent>& out) {
  using Phase = PointerEvent::Phase;
  using Device = PointerEvent::Device;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL's mouse events made up from touches: the finger events already carry them.
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;
      // Keeps the shift below within 0 to 31, the bits of the mask.
      if (event.button.button < 1 || event.button.button > 32) return true;
      const unsigned bit = 1u << (event.button.button - 1);
      // Left held (mask 1), then right pressed (mask 5) adds nothing; Up follows only when the
      // mask returns to 0.
      const bool wasDown = mouseButtons_ != 0;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        mouseButtons_ |= bit;
      } else {
        mouseButtons_ &= ~bit;
      }
      const bool isDown = mouseButtons_ != 0;
      mousePosition_ =
          FromWindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      if (!wasDown && isDown) {
        out.push_back({0, Phase::Down, Device::Mouse, mousePosition_});
      } else if (wasDown && !isDown) {
        out.push_back({0, Phase::Up, Device::Mouse, mousePosition_});
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      mousePosition_ =
          FromWindowPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      if (mouseButtons_ != 0) out.push_back({0, Phase::Move, Device::Mouse, mousePosition_});
      return true;
    }
    case SDL_FINGERDOWN: {
      const Vec2 p = FromNormalised(event.tfinger.x, event.tfinger.y);
      if (Finger* f = Find(event.tfinger.touchId, event.tfinger.fingerId)) {
        // A second down of a finger we think is down: its up was lost. End it first.
        out.push_back({f->pointerId, Phase::Cancel, Device::Touch, f->position});
        // Overwritten only after the Cancel has taken the old position; the pointer id stays the
        // same.
        f->position = p;
        out.push_back({f->pointerId, Phase::Down, Device::Touch, p});
        return true;
      }
      Finger f{event.tfinger.touchId, event.tfinger.fingerId, FreePointerId(), p};
      fingers_.push_back(f);
      out.push_back({f.pointerId, Phase::Down, Device::Touch, p});
      return true;
    }
    case SDL_FINGERMOTION: {
      Finger* f = Find(event.tfinger.touchId, event.tfinger.fingerId);
      if (!f) return true;  // a finger that went down before we could see it
      f->position = FromNormalised(event.tfinger.x, event.tfinger.y);
      out.push_back({f->pointerId, Phase::Move, Device::Touch, f->position});
      return true;
    }
    case SDL_FINGERUP: {
      Finger* f = Find(event.tfinger.touchId, event.tfinger.fingerId);
      if (!f) return true;
      // Built before the erase, because f refers to the entry being removed.
      const PointerEvent up{f->pointerId, Phase::Up, Device::Touch,
                            FromNormalised(event.tfinger.x, event.tfinger.y)};
      fingers_.erase(fingers_.begin() + (f - fingers_.data()));
      out.push_back(up);
      return true;
    }
    default:
      // Lets the caller offer the event to its other handlers; ignored pointer events return true
      // instead.
      return false;
  }
}

void SdlInput::CancelAll(std::vector<PointerEvent>& out) {
  // One Cancel covers the mouse, however many buttons are held.
  if (mouseButtons_ != 0) {
    out.push_back({0, PointerEvent::Phase::Cancel, PointerEvent::Device::Mouse, mousePosition_});
    mouseButtons_ = 0;
  }
  for (const Finger& f : fingers_)
    out.push_back(
        {f.pointerId, PointerEvent::Phase::Cancel, PointerEvent::Device::Touch, f.position});
  fingers_.clear();
}

}  // namespace engine
