// Steps that press keys and look at the focus: key, wait-until-focus and expect-focus. A key
// step sends the same key records a keyboard, a switch or a game controller does, through the
// engine's input queue, and ends on the frame after its release, once the focus navigator and
// the pointer router have handled it, so the next step sees what it did.
#include "engine/automation/script_step.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/focus_navigator.h"

#include <array>

namespace engine {

namespace {

constexpr double kSlack = 1e-9;
/// `key NAME until PATH` gives up after this many presses.
constexpr long kMaxPressesUntil = 64;

bool ParseKey(StepParser& p, ScriptStep& s) {
  const auto& a = p.Args();
  constexpr const char* usage = "usage: key NAME [hold SECONDS] | key NAME until PATH";
  if (a.empty() || (a.size() != 1 && a.size() != 3)) return p.Fail(usage);
  if (!KeyNamed(a[0]))
    return p.Fail("unknown key '" + a[0] +
                  "' (Left, Right, Up, Down, Tab, BackTab, Space, Enter, Escape)");
  s.text = a[0];
  s.number = 0.0;
  if (a.size() == 1) return true;
  if (a[1] == "hold") return p.Seconds(2, s.number, "hold");
  if (a[1] == "until") return p.Path(2, s.path);
  return p.Fail(usage);
}

void PushKey(ScriptContext& c, const ScriptStep& s, bool down) {
  c.GetEngine().Input().Push(KeyEvent{*KeyNamed(s.text), down});
}

bool FocusIs(ScriptContext& c, const ObjectPath& path) {
  SceneObject* o = path.Find(c.GetEngine());
  return o && FocusNavigator::Ensure(c.GetEngine()).Focused() == o;
}

// One press: down, held for the hold time (at least one frame), up; done the frame after.
// With "until", presses again until the object has the focus.
bool RunKey(ScriptContext& c, const ScriptStep& s) {
  StepProgress& g = c.Progress();
  const bool until = !s.path.segments.empty();
  if (!g.begun) {
    g.begun = true;
    if (until && FocusIs(c, s.path)) return true;
    PushKey(c, s, true);
    g.frames = 1;
    return false;
  }
  if (!g.released) {
    g.elapsed += c.GetEngine().GetTime().UnscaledDeltaTime();
    if (g.elapsed + kSlack < s.number) return false;
    PushKey(c, s, false);
    g.released = true;
    return false;
  }
  if (!until || FocusIs(c, s.path)) return true;
  if (g.frames >= kMaxPressesUntil) {
    c.Fail(s, "'" + s.path.text + "' did not get the focus in " + std::to_string(kMaxPressesUntil) +
                  " presses");
    return true;
  }
  PushKey(c, s, true);
  ++g.frames;
  g.released = false;
  g.elapsed = 0.0;
  return false;
}

bool ParseWaitUntilFocus(StepParser& p, ScriptStep& s) {
  if (!p.Count(1, 2, "wait-until-focus PATH [TIMEOUT]") || !p.Path(0, s.path)) return false;
  return p.Args().size() < 2 || p.Seconds(1, s.timeout, "timeout");
}

// The one-switch mode moves the focus by itself; this waits for it (timeout in unscaled time).
bool RunWaitUntilFocus(ScriptContext& c, const ScriptStep& s) {
  StepProgress& g = c.Progress();
  if (g.begun) g.elapsed += c.GetEngine().GetTime().UnscaledDeltaTime();
  g.begun = true;
  if (FocusIs(c, s.path)) return true;
  if (g.elapsed + kSlack < s.timeout) return false;
  c.Fail(s,
         "'" + s.path.text + "' did not get the focus within " + std::to_string(s.timeout) + " s");
  return true;
}

bool ParseExpectFocus(StepParser& p, ScriptStep& s) {
  return p.Count(1, 1, "expect-focus PATH") && p.Path(0, s.path);
}

bool RunExpectFocus(ScriptContext& c, const ScriptStep& s) {
  if (!FocusIs(c, s.path)) {
    const SceneObject* f = FocusNavigator::Ensure(c.GetEngine()).Focused();
    c.Fail(s, "the focus is on " + (f ? "'" + f->Name() + "'" : std::string("nothing")));
  }
  return true;
}

constexpr std::array kSteps{
    StepKind{"key", true, ParseKey, RunKey},
    StepKind{"wait-until-focus", true, ParseWaitUntilFocus, RunWaitUntilFocus},
    StepKind{"expect-focus", true, ParseExpectFocus, RunExpectFocus},
};

}  // namespace

std::span<const StepKind> KeySteps() { return kSteps; }

}  // namespace engine
