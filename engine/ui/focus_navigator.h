// FocusNavigator: keys, a single switch and game controllers play the game through it.
//
// One per engine, held as a service and stepped by the pointer router before it takes the
// pointer records of a frame. Tab, Right and Down move the focus to the next focusable object
// (focusable.h), BackTab, Left and Up to the one before, wrapping around. Space and Enter tap
// the focused object: the key's press and release become a press and release of a pointer of
// its own (kKeyPointerId) at the object's centre, so a key does exactly what a finger does
// there, holds included. Escape raises OnBack() for the game to give it a meaning.
//
// Only objects a tap at their centre would reach count (not covered by a pop-up's backdrop or
// the curtain, active, enabled). A ring of two colours, clear on light and dark pictures, is
// drawn around the focused object on a canvas of its own, kept across scene loads; it shows
// from the first key until a finger or the mouse is used again.
//
// The one-switch mode (SetSwitchStep with seconds > 0): the focus steps on by itself every so
// many seconds of unscaled time and the ring always shows; Space (the switch) taps the focused
// object, and the stepping starts over from there. While a key is held the focus stays put.
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/reactive/event.h"

#include <vector>

namespace engine {

class Engine;
class Image;
class SceneObject;
struct KeyEvent;

class FocusNavigator {
 public:
  /// The pointer id of the presses keys make; no finger or mouse uses it.
  static constexpr int kKeyPointerId = 99;

  explicit FocusNavigator(Engine& engine);
  ~FocusNavigator();
  FocusNavigator(const FocusNavigator&) = delete;
  FocusNavigator& operator=(const FocusNavigator&) = delete;

  /// The engine's navigator, created and provided if it has none yet.
  static FocusNavigator& Ensure(Engine& engine);

  /// Turns this frame's key records into focus moves and pointer records; the pointer router
  /// calls it first thing in its frame step.
  void Process();
  /// A finger or the mouse went down: the ring hides until the next key (not in switch mode).
  void PointerUsed();

  /// Seconds between the one-switch mode's steps; 0 (the default) turns the mode off.
  void SetSwitchStep(double seconds);
  double SwitchStep() const { return switchStep_; }

  /// The focused object, or null when nothing reachable has the focus.
  SceneObject* Focused();
  /// Gives the focus to `object` (a focusable object; anything else is ignored).
  void Focus(SceneObject* object);
  /// Gives the focus to the first reachable object of `group`, if there is one.
  void FocusFirstIn(int group);
  /// True while the ring is shown.
  bool RingShown() const { return ringShown_; }

  /// Escape was pressed.
  const Event<>& OnBack() const { return onBack_; }

 private:
  std::vector<SceneObject*> Reachable();
  void Move(int step);
  void HandleKey(const KeyEvent& key);
  void UpdateRing();
  void EnsureRing();

  Engine& engine_;
  int hook_ = 0;
  Ref<SceneObject> focused_;
  Ref<SceneObject> ring_;
  std::vector<Ref<Image>> ringBars_;
  Event<> onBack_;
  bool ringShown_ = false;
  bool selecting_ = false;  // a Space or Enter press is held as a pointer press
  Vec2 selectAt_;
  double switchStep_ = 0.0;
  double sinceStep_ = 0.0;
};

}  // namespace engine
