// Steps that check the game's state: an object's activity, the log, the settings store, the
// active scene, a picture's colour. A failed check reports its line and the script goes on.
#include "engine/automation/script_step.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/drawable.h"

#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Serves both activity steps, so the usage text takes the keyword as written in the script. Count
// comes first because it fails when the path argument is missing, and Path then never runs.
bool ParseExpectActivity(StepParser& p, ScriptStep& s) {
  return p.Count(1, 1, p.Keyword() + " PATH") && p.Path(0, s.path);
}

// Shared by both activity steps, with `wantActive` the state that passes. A missing object fails
// either one: Object() has already reported it, so null only skips the comparison here.
bool RunExpectActivity(ScriptContext& c, const ScriptStep& s, bool wantActive) {
  SceneObject* o = c.Object(s, s.path);
  if (o && o->ActiveInTree() != wantActive)
    c.Fail(s, "'" + s.path.text + "' is " + (wantActive ? "inactive" : "active"));
  return true;
}

bool RunExpectActive(ScriptContext& c, const ScriptStep& s) {
  return RunExpectActivity(c, s, true);
}

bool RunExpectInactive(ScriptContext& c, const ScriptStep& s) {
  return RunExpectActivity(c, s, false);
}

// Neither log check waits, so no timeout is accepted. ParseLogText works from the unsplit line,
// which is why both entries in the table turn splitting off.
bool ParseExpectLog(StepParser& p, ScriptStep& s) { return ParseLogText(p, s, false); }

// Looks at every line since the script started.
bool RunExpectLog(ScriptContext& c, const ScriptStep& s) {
  // LogSeen uses up no kept lines, so this check takes nothing away from a later wait-until-log.
  if (!c.LogSeen(s.text)) c.Fail(s, "no log line contains '" + s.text + "'");
  return true;
}

// The opposite: no line since the script started contains the text.
bool RunExpectNoLog(ScriptContext& c, const ScriptStep& s) {
  if (c.LogSeen(s.text)) c.Fail(s, "a log line contains '" + s.text + "'");
  return true;
}

bool ParseExpectPref(StepParser& p, ScriptStep& s) {
  if (!p.Count(2, 2, "expect-pref KEY VALUE")) return false;
  s.text = p.Args()[0];
  s.text2 = p.Args()[1];
  return true;
}

// The value matches as an integer or as a string.
bool RunExpectPref(ScriptContext& c, const ScriptStep& s) {
  PrefsStore& prefs = Prefs();
  // Absence is settled first, since the reads below fall back on a default that could pass for a
  // stored value.
  if (!prefs.Has(s.text)) {
    c.Fail(s, "'" + s.text + "' is not set");
    return true;
  }
  double want = 0;
  // The range test must come before the cast to int below, which is undefined for a value that
  // does not fit. "3" and "3.0" both count as the integer 3, while "3.5" and "3000000000" are
  // compared only as text.
  const bool isInt = ParseNumber(s.text2, want) && want == std::floor(want) &&
                     want >= std::numeric_limits<int>::min() &&
                     want <= std::numeric_limits<int>::max();
  const std::string asText = prefs.GetString(s.text, "");
  bool intMatches = false;
  if (isInt) {
    // The default differs from the wanted value, so a string value never matches.
    const int target = static_cast<int>(want);
    // For 5 the default is 6. The largest int steps down instead, because adding one would
    // overflow.
    const int other = target == std::numeric_limits<int>::max() ? target - 1 : target + 1;
    intMatches = prefs.GetInt(s.text, other) == target;
  }
  // One match is enough. When the string read comes back empty, the message shows the integer read
  // instead.
  if (!intMatches && asText != s.text2)
    c.Fail(s, "'" + s.text + "' is '" +
                  (asText.empty() ? std::to_string(prefs.GetInt(s.text, 0)) : asText) +
                  "', expected '" + s.text2 + "'");
  return true;
}

// The step has no colour field, so red and green travel in `delta`, blue in `number` and alpha in
// `seconds`. RunExpectColor unpacks them in the same order, so change both together.
bool ParseExpectColor(StepParser& p, ScriptStep& s) {
  if (!p.Count(4, 5, "expect-color PATH R G B [A]") || !p.Path(0, s.path)) return false;
  // Alpha stays 1 when A is left out.
  double c[4] = {0, 0, 0, 1};
  // Argument 0 is the path, so argument i fills part i - 1. Count's limit of five arguments keeps
  // that index at 3 or below. Number sets no error of its own, hence the Fail.
  for (std::size_t i = 1; i < p.Args().size(); ++i)
    if (!p.Number(i, c[i - 1]) || c[i - 1] < 0 || c[i - 1] > 1)
      return p.Fail("colour part '" + p.Args()[i] + "' is not a number from 0 to 1");
  s.text = p.Args()[1] + " " + p.Args()[2] + " " + p.Args()[3];
  s.delta = {static_cast<float>(c[0]), static_cast<float>(c[1])};
  s.number = c[2];
  s.seconds = c[3];
  return true;
}

// The colour of the object's picture (its Drawable), each part within 0.01.
bool RunExpectColor(ScriptContext& c, const ScriptStep& s) {
  SceneObject* o = c.Object(s, s.path);
  if (!o) return true;
  const auto* g = o->Get<Drawable>();
  if (!g) {
    c.Fail(s, "'" + s.path.text + "' has no picture");
    return true;
  }
  const Color want{s.delta.x, s.delta.y, static_cast<float>(s.number),
                   static_cast<float>(s.seconds)};
  const Color have = g->GetColor();
  const float parts[4][2] = {
      {have.r, want.r}, {have.g, want.g}, {have.b, want.b}, {have.a, want.a}};
  for (const auto& p : parts) {
    // With 0.5 wanted, 0.505 passes and 0.52 fails.
    if (std::fabs(p[0] - p[1]) > 0.01f) {
      c.Fail(s, "'" + s.path.text + "' is " + std::to_string(have.r) + " " +
                    std::to_string(have.g) + " " + std::to_string(have.b) + " " +
                    std::to_string(have.a));
      // The message already gives the whole colour, so one differing part is enough. Going on
      // would count the same step as failed up to four times.
      break;
    }
  }
  return true;
}

bool ParseExpectScene(StepParser& p, ScriptStep& s) {
  if (!p.Count(1, 1, "expect-scene NAME")) return false;
  s.text = p.Args()[0];
  return true;
}

bool RunExpectScene(ScriptContext& c, const ScriptStep& s) {
  const std::string active = c.GetEngine().Scenes().ActiveSceneName();
  if (active != s.text) c.Fail(s, "the active scene is '" + active + "'");
  return true;
}

// `split` must agree with the parser: those that read Args() need true, while the log checks take
// the rest of the line.
constexpr std::array kSteps{
    StepKind{"expect-active", true, ParseExpectActivity, RunExpectActive},
    StepKind{"expect-inactive", true, ParseExpectActivity, RunExpectInactive},
    StepKind{"expect-log", false, ParseExpectLog, RunExpectLog},
    StepKind{"expect-no-log", false, ParseExpectLog, RunExpectNoLog},
    StepKind{"expect-pref", true, ParseExpectPref, RunExpectPref},
    StepKind{"expect-scene", true, ParseExpectScene, RunExpectScene},
    StepKind{"expect-color", true, ParseExpectColor, RunExpectColor},
};

}  // namespace

std::span<const StepKind> CheckSteps() { return kSteps; }

}  // namespace engine
