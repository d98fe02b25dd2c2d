// SceneChanges: a count of the changes to anything a frame's picture is made of: transforms,
// active flags, components starting or stopping to run, objects made, moved or destroyed, and
// what each drawable shows (its picture, colour, material, text, pose). A window backend keeps
// the count it last drew; while the count and the screen size stay the same the next frame
// would show what the last one showed, so its draw list is not even built.
//
// Whatever feeds the draw list notes its changes here. Setters note a change only when the value
// really changes, so a component that sets the same value every frame keeps no still screen
// busy. The count is one for the whole process (every engine in it) and only grows: a change
// anywhere can cause a needless redraw, never hide a needed one.
#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

class SceneChanges {
 public:
  static void Note() { count_.fetch_add(1, std::memory_order_relaxed); }
  static std::uint64_t Count() { return count_.load(std::memory_order_relaxed); }

  /// Sets `field` to `value`, noting a change when they differ (a NaN always differs).
  template <class T>
  static void Assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Note();
  }

 private:
  static inline std::atomic<std::uint64_t> count_{0};
};

}  // namespace engine
