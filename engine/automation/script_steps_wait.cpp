// Steps that wait: for game time, for frames, for an object to become active, for a log line.
#include "engine/automation/script_step.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

// Each step kind pairs a parser, which checks the arguments and stores them in the ScriptStep,
// with a run function that returns true once the step is over and false to be called again. The
// run functions keep their state in the context's StepProgress, whose first call only sets begun.
// They add a whole frame's delta per call, so they must run once a frame.
constexpr double kSlack = 1e-9;

bool ParseWait(StepParser& p, ScriptStep& s) {
  return p.Count(1, 1, "wait SECONDS") && p.Seconds(0, s.number, "wait");
}

bool RunWait(ScriptContext& c, const ScriptStep& s) {
  StepProgress& g = c.Progress();
  if (!g.begun) {
    g.begun = true;
    // The current delta covers time before the step began, so it is not counted; a wait of 0 ends
    // here.
    return s.number <= 0.0;
  }
  g.elapsed += c.GetEngine().GetTime().DeltaTime();
  // Summed deltas can land just under the target, which without the slack would cost an extra
  // frame.
  return g.elapsed + kSlack >= s.number;
}

bool ParseWaitFrames(StepParser& p, ScriptStep& s) {
  if (!p.Count(1, 1, "wait-frames N")) return false;
  if (!p.Number(0, s.number) || s.number < 0 || s.number != std::floor(s.number) ||
      s.number > kMaxScriptFrames)
    return p.Fail("wait-frames '" + p.Args()[0] +
                  "' is not a whole number of frames from 0 to 100000000");
  return true;
}

bool RunWaitFrames(ScriptContext& c, const ScriptStep& s) {
  StepProgress& g = c.Progress();
  if (!g.begun) {
    g.begun = true;
    return s.number <= 0.0;
  }
  // With N = 2 the first call returns false, the second counts 1 and the third counts 2 and ends.
  return ++g.frames >= static_cast<long>(s.number);
}

// Timeouts run on unscaled time, so a paused game still times out.
bool TimedOut(ScriptContext& c, const ScriptStep& s) {
  StepProgress& g = c.Progress();
  if (g.begun) g.elapsed += c.GetEngine().GetTime().UnscaledDeltaTime();
  g.begun = true;
  // A timeout of 0 is already true on the first call, leaving the caller a single look.
  return g.elapsed + kSlack >= s.timeout;
}

bool ParseWaitUntilActive(StepParser& p, ScriptStep& s) {
  if (!p.Count(1, 2, "wait-until-active PATH [TIMEOUT]") || !p.Path(0, s.path)) return false;
  return p.Args().size() < 2 || p.Seconds(1, s.timeout, "timeout");
}

bool RunWaitUntilActive(ScriptContext& c, const ScriptStep& s) {
  // Taken before the lookup so the clock advances on each call; success is still tested first and
  // wins on the last frame.
  const bool timedOut = TimedOut(c, s);
  SceneObject* o = s.path.Find(c.GetEngine());
  if (o && o->ActiveInTree()) return true;
  if (!timedOut) return false;
  const std::string after = " after " + std::to_string(s.timeout) + " s";
  c.Fail(s, o ? "still inactive" + after : "no object at '" + s.path.text + "'" + after);
  return true;
}

bool ParseWaitUntilLog(StepParser& p, ScriptStep& s) { return ParseLogText(p, s, true); }

// Looks at lines logged since the last line it matched, so two in a row wait for two lines.
bool RunWaitUntilLog(ScriptContext& c, const ScriptStep& s) {
  const bool timedOut = TimedOut(c, s);
  if (c.TakeLogLine(s.text)) return true;
  if (!timedOut) return false;
  c.Fail(s, "no log line containing '" + s.text + "' within " + std::to_string(s.timeout) + " s");
  return true;
}

constexpr std::array kSteps{
    StepKind{"wait", true, ParseWait, RunWait},
    StepKind{"wait-frames", true, ParseWaitFrames, RunWaitFrames},
    StepKind{"wait-until-active", true, ParseWaitUntilActive, RunWaitUntilActive},
    StepKind{"wait-until-log", false, ParseWaitUntilLog, RunWaitUntilLog},
};

}  // namespace

std::span<const StepKind> WaitSteps() { return kSteps; }

}  // namespace engine
