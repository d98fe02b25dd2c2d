// Steps that move the script's fingers: tap, drag, hold and lift. Each takes "finger N" at its
// end (default 0) to say which finger: its touch's pointer id. A pointer step ends on the frame
// after its press or release, once the pointer router has delivered it, so the next step sees what
// it did; a held finger stays down across steps until lift.
#include "engine/automation/script_step.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

using Phase = PointerEvent::Phase;

// A finger that a hold step keeps down cannot tap or drag until it is lifted.
bool FingerFree(ScriptContext& c, const ScriptStep& s) {
  if (!c.Held().count(s.finger)) return true;
  c.Fail(s, "finger " + std::to_string(s.finger) + " is held down; lift it first");
  return false;
}

bool ParseTap(StepParser& p, ScriptStep& s) {
  return p.Finger(s.finger) && p.Count(1, 1, "tap PATH [finger N]") && p.Path(0, s.path);
}

bool RunTap(ScriptContext& c, const ScriptStep& s) {
  StepProgress& g = c.Progress();
  if (!g.begun) {
    g.begun = true;
    if (!FingerFree(c, s)) return true;
    SceneObject* o = c.ActiveObject(s, s.path);
    if (!o) return true;
    g.from = c.ScreenCentre(*o);
    c.Press(Phase::Down, g.from, s.finger);
    return false;
  }
  if (g.released) return true;
  c.Press(Phase::Up, g.from, s.finger);
  g.released = true;
  return false;
}

bool ParseHold(StepParser& p, ScriptStep& s) {
  return p.Finger(s.finger) && p.Count(1, 1, "hold PATH [finger N]") && p.Path(0, s.path);
}

// Puts the finger down on the object's centre and leaves it there.
bool RunHold(ScriptContext& c, const ScriptStep& s) {
  StepProgress& g = c.Progress();
  if (g.begun) return true;
  g.begun = true;
  if (!FingerFree(c, s)) return true;
  SceneObject* o = c.ActiveObject(s, s.path);
  if (!o) return true;
  const Vec2 at = c.ScreenCentre(*o);
  c.Press(Phase::Down, at, s.finger);
  c.Held()[s.finger] = at;
  return false;
}

bool ParseLift(StepParser& p, ScriptStep& s) {
  return p.Finger(s.finger) && p.Count(0, 0, "lift [finger N]");
}

bool RunLift(ScriptContext& c, const ScriptStep& s) {
  StepProgress& g = c.Progress();
  if (g.begun) return true;
  g.begun = true;
  const auto held = c.Held().find(s.finger);
  if (held == c.Held().end()) {
    c.Fail(s, "finger " + std::to_string(s.finger) + " is not held down");
    return true;
  }
  c.Press(Phase::Up, held->second, s.finger);
  c.Held().erase(held);
  return false;
}

// drag PATH to PATH [SECONDS] fills path2; drag PATH by DX DY [SECONDS] fills delta.
bool ParseDrag(StepParser& p, ScriptStep& s) {
  if (!p.Finger(s.finger)) return false;
  const auto& t = p.Args();
  if (t.size() >= 3 && t.size() <= 4 && t[1] == "to") {
    if (!p.Path(0, s.path) || !p.Path(2, s.path2)) return false;
    return t.size() < 4 || p.Seconds(3, s.seconds, "drag time");
  }
  if (t.size() >= 4 && t.size() <= 5 && t[1] == "by") {
    if (!p.Path(0, s.path)) return false;
    double dx = 0, dy = 0;
    if (!p.Number(2, dx) || !p.Number(3, dy) || std::fabs(dx) > kMaxScriptDrag ||
        std::fabs(dy) > kMaxScriptDrag)
      return p.Fail("drag by '" + t[2] + " " + t[3] + "' is not two numbers within +-100000");
    s.delta = {static_cast<float>(dx), static_cast<float>(dy)};
    return t.size() < 5 || p.Seconds(4, s.seconds, "drag time");
  }
  return p.Fail(
      "usage: drag PATH to PATH [SECONDS] [finger N] | drag PATH by DX DY [SECONDS] [finger N]");
}

// Presses on the object's centre, moves to the end over the drag time and releases.
bool BeginDrag(ScriptContext& c, const ScriptStep& s) {
  StepProgress& g = c.Progress();
  if (!FingerFree(c, s)) return false;
  SceneObject* o = c.ActiveObject(s, s.path);
  if (!o) return false;
  g.from = c.ScreenCentre(*o);
  if (!s.path2.segments.empty()) {
    SceneObject* dest = c.Object(s, s.path2);
    if (!dest) return false;
    g.to = c.ScreenCentre(*dest);
  } else {
    // The offset is in reference pixels of the object's canvas.
    const Canvas* canvas = o->FindUpward<Canvas>(true);
    g.to = g.from + s.delta * (canvas ? canvas->ScaleFactor() : 1.f);
  }
  c.Press(Phase::Down, g.from, s.finger);
  return true;
}

bool RunDrag(ScriptContext& c, const ScriptStep& s) {
  StepProgress& g = c.Progress();
  if (!g.begun) {
    g.begun = true;
    return !BeginDrag(c, s);
  }
  if (g.released) return true;
  g.elapsed += c.GetEngine().GetTime().UnscaledDeltaTime();
  ++g.frames;
  // At least three moves, so that even a zero-length drag crosses frames like a finger.
  const double progress = s.seconds > 0.0 ? g.elapsed / s.seconds : 1.0;
  if (progress >= 1.0 && g.frames >= 3) {
    c.Press(Phase::Move, g.to, s.finger);
    c.Press(Phase::Up, g.to, s.finger);
    g.released = true;
    return false;
  }
  const float k = static_cast<float>(std::min(1.0, progress));
  c.Press(Phase::Move, Vec2::Lerp(g.from, g.to, k), s.finger);
  return false;
}

constexpr std::array kSteps{
    StepKind{"tap", true, ParseTap, RunTap},
    StepKind{"drag", true, ParseDrag, RunDrag},
    StepKind{"hold", true, ParseHold, RunHold},
    StepKind{"lift", true, ParseLift, RunLift},
};

}  // namespace

std::span<const StepKind> PointerSteps() { return kSteps; }

}  // namespace engine
