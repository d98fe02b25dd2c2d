/*
 * Turns one pointer record into the actions it causes. StepPointer copies the pointer's press out
 * of the list, StepOne advances that copy through MoveTo and End, and the result is written back,
 * appended or erased depending on whether the press is still active. Nothing is kept between calls
 * except the caller's list, so each pointer's records must arrive in the order they happened.
 */
#include "engine/ui/pointer_behavior.h"

#include <algorithm>

namespace engine {

namespace {

using Kind = PointerAction::Kind;

void Emit(std::vector<PointerAction>& out, Kind kind, int target, const PointerPressState& s,
          Vec2 delta) {
  // Lets callers emit without checking: a press that has only a drag target simply produces no
  // Down, Up or Click.
  if (target == kNoPointerTarget) return;
  PointerAction a;
  a.kind = kind;
  a.target = target;
  a.data.pointerId = s.pointerId;
  a.data.device = s.device;
  a.data.position = s.position;
  a.data.pressPosition = s.pressPosition;
  a.data.delta = delta;
  out.push_back(a);
}

// Moves the press to `p`, beginning a drag when the threshold is crossed.
void MoveTo(PointerPressState& s, Vec2 p, std::vector<PointerAction>& out) {
  const Vec2 delta = p - s.position;
  s.position = p;
  if (!s.dragging) {
    if (s.dragTarget == kNoPointerTarget) return;
    // Measured from the press, not from the last position, so many small moves add up to a drag.
    if (Vec2::Distance(p, s.pressPosition) < s.dragThreshold) return;
    s.dragging = true;
    // Uses the whole way from the press because moves below the threshold sent nothing. Pressed at
    // x 100, then moved to 105 and 112, the first Drag carries 12, not 7.
    Emit(out, Kind::BeginDrag, s.dragTarget, s, p - s.pressPosition);
    Emit(out, Kind::Drag, s.dragTarget, s, p - s.pressPosition);
    return;
  }
  if (delta.x != 0.f || delta.y != 0.f) Emit(out, Kind::Drag, s.dragTarget, s, delta);
}

void End(PointerPressState& s, Vec2 p, bool released, int pressTargetUnder,
         std::vector<PointerAction>& out) {
  if (s.dragging) {
    const Vec2 delta = p - s.position;
    s.position = p;
    if (delta.x != 0.f || delta.y != 0.f) Emit(out, Kind::Drag, s.dragTarget, s, delta);
  } else {
    s.position = p;
  }
  Emit(out, Kind::Up, s.pressTarget, s, {});
  if (released && !s.dragging && pressTargetUnder == s.pressTarget)
    Emit(out, Kind::Click, s.pressTarget, s, {});
  if (s.dragging) Emit(out, Kind::EndDrag, s.dragTarget, s, {});
  // Must come last, since Emit reads the press. Clearing `active` is also what tells StepPointer
  // to remove it.
  s = PointerPressState{};
}

// One pointer's record against its own press (`s` inactive when the pointer has none).
void StepOne(PointerPressState& s, const PointerSample& in, std::vector<PointerAction>& out) {
  using Phase = PointerEvent::Phase;
  const bool owner = s.active && in.pointerId == s.pointerId;
  switch (in.phase) {
    case Phase::Down:
      // Ending at the press's own last position gives a zero delta, so no extra Drag is sent.
      if (owner) End(s, s.position, false, kNoPointerTarget, out);
      if (in.pressTarget == kNoPointerTarget && in.dragTarget == kNoPointerTarget) return;
      s.active = true;
      s.pointerId = in.pointerId;
      s.device = in.device;
      s.pressTarget = in.pressTarget;
      s.dragTarget = in.dragTarget;
      s.pressPosition = in.position;
      s.position = in.position;
      s.dragThreshold = in.dragThreshold;
      s.dragging = false;
      Emit(out, Kind::Down, s.pressTarget, s, {});
      return;
    case Phase::Move:
      if (owner) MoveTo(s, in.position, out);
      return;
    case Phase::Up:
      if (!owner) return;
      // A release far from the press without any move in between still counts as a drag.
      if (!s.dragging) MoveTo(s, in.position, out);
      // If MoveTo has just begun the drag, the position is already the release point and End sends
      // no second Drag.
      End(s, in.position, true, in.pressTarget, out);
      return;
    case Phase::Cancel:
      if (owner) End(s, in.position, false, kNoPointerTarget, out);
      return;
  }
}

}  // namespace

void StepPointer(PointerPresses& presses, const PointerSample& in,
                 std::vector<PointerAction>& out) {
  auto mine = std::find_if(presses.begin(), presses.end(),
                           [&](const PointerPressState& p) { return p.pointerId == in.pointerId; });
  PointerPressState s = mine != presses.end() ? *mine : PointerPressState{};
  // A press not yet dragging may not drag what another pointer drags already.
  auto leaveTaken = [&] {
    if (!s.active || s.dragging) return;
    for (const PointerPressState& other : presses)
      if (other.pointerId != s.pointerId && other.dragging && other.dragTarget == s.dragTarget)
        s.dragTarget = kNoPointerTarget;
  };
  // Runs before the step for a target that another pointer began dragging since this press
  // started, and again after it for a press that has just begun. A cleared drag target stays
  // cleared until the next down.
  leaveTaken();
  StepOne(s, in, out);
  leaveTaken();
  if (mine != presses.end()) {
    if (s.active) {
      *mine = s;
    } else {
      presses.erase(mine);
    }
  } else if (s.active) {
    presses.push_back(s);
  }
}

}  // namespace engine
