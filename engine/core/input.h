// Input as every backend and the automation driver deliver it: a queue of pointer records and of
// key records that the UI's pointer router and focus navigator consume once per frame.
#pragma once

#include "engine/core/math.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

struct PointerEvent {
  enum class Phase { Down, Move, Up, Cancel };
  enum class Device { Mouse, Touch };
  int pointerId = 0;  ///< mouse: 0; touch: one id per finger, stable while it is down
  Phase phase = Phase::Down;
  Device device = Device::Mouse;
  Vec2 position;  ///< screen pixels, origin bottom-left, y up
};

/// The keys the game answers to. A keyboard, a switch (which sends Space) and a game controller
/// (its buttons mapped by the backend) all arrive as these.
enum class Key { Left, Right, Up, Down, Tab, BackTab, Space, Enter, Escape };

/// The key's name as scripts and docs write it ("Left" ... "Escape"; BackTab is Shift+Tab).
std::string_view KeyName(Key key);
/// The key named `name` (exact spelling, as KeyName gives it), or nothing.
std::optional<Key> KeyNamed(std::string_view name);

struct KeyEvent {
  Key key = Key::Space;
  bool down = true;  ///< pressed (true) or let go (false); held keys repeat no downs
};

/// Frame-by-frame queue of pointer and key records.
class InputQueue {
 public:
  void Push(const PointerEvent& e) { pending_.push_back(e); }
  void Push(const KeyEvent& e) { keys_.push_back(e); }
  /// Takes every key record pushed since the last call, in order.
  std::vector<KeyEvent> TakeKeys() {
    std::vector<KeyEvent> out;
    out.swap(keys_);
    return out;
  }
  /// Takes every record pushed since the last call, in order.
  std::vector<PointerEvent> TakeAll() {
    std::vector<PointerEvent> out;
    out.swap(pending_);
    return out;
  }
  bool Empty() const { return pending_.empty(); }

 private:
  std::vector<PointerEvent> pending_;
  std::vector<KeyEvent> keys_;
};

}  // namespace engine
