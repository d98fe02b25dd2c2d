// The steps a script is made of. Every step is one entry in a table (`StepKind`): its keyword,
// a parser that checks the step's arguments when the script is loaded and a runner that plays it
// one frame at a time. Adding a step means adding one entry to a group's table
// (script_steps_*.cpp) and a line to docs/automation.md.
#pragma once

#include "engine/automation/object_path.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class SceneObject;
struct StepKind;

/// One parsed step: what the parser found in its arguments.
struct ScriptStep {
  const StepKind* kind = nullptr;
  int line = 0;
  std::string source;  ///< the step as written, for messages
  ObjectPath path, path2;
  double number = 0.0;            ///< seconds, frames, time scale
  Vec2 delta;                     ///< drag by
  double seconds = 0.4;           ///< drag length
  double timeout = 10.0;          ///< waits, unscaled seconds
  int finger = 0;                 ///< pointer steps: which finger (its pointer id)
  std::string text, text2;        ///< log text, file, pref key and value
  std::vector<ScriptStep> steps;  ///< include: the included file's steps
};

/// Reads one step's arguments. Every helper returns false once the step is known to be bad,
/// with the reason in Error().
class StepParser {
 public:
  StepParser(std::string keyword, std::string rest, std::string folder = {}, int depth = 0)
      : keyword_(std::move(keyword)),
        rest_(std::move(rest)),
        folder_(std::move(folder)),
        depth_(depth) {}

  const std::string& Keyword() const { return keyword_; }
  /// The arguments as written, blanks trimmed.
  const std::string& Rest() const { return rest_; }
  /// The folder of the script being read (file names in it are relative to it) and how many
  /// includes deep it is.
  const std::string& Folder() const { return folder_; }
  int Depth() const { return depth_; }
  /// Splits Rest() into Args(): blanks separate, "double quotes" keep blanks (\" and \\ escape).
  bool Split();
  const std::vector<std::string>& Args() const { return args_; }
  /// True when there are min..max arguments; otherwise fails with "usage: USAGE".
  bool Count(std::size_t min, std::size_t max, std::string_view usage);

  /// Args()[i] as an object path.
  bool Path(std::size_t i, ObjectPath& into);
  /// Args()[i] as a number of seconds from 0 to kMaxScriptSeconds; `what` names it in the error.
  bool Seconds(std::size_t i, double& into, std::string_view what);
  /// Args()[i] as a finite number; false without an error message of its own.
  bool Number(std::size_t i, double& into) const;
  /// Takes a trailing "finger N" (N from 0 to kMaxScriptFinger) off Args() into `into`; `into`
  /// keeps its value when there is none.
  bool Finger(int& into);

  bool Fail(std::string why);
  const std::string& Error() const { return error_; }

 private:
  std::string keyword_, rest_, folder_;
  int depth_ = 0;
  std::vector<std::string> args_;
  std::string error_;
};

/// The largest script file read; no hand-written script comes near it.
inline constexpr long kMaxScriptBytes = 1024 * 1024;

/// Reads a script file into `text`: a regular file of at most kMaxScriptBytes; otherwise false
/// with `error` ("FILE: reason").
bool ReadScriptFile(const std::string& file, std::string& text, std::string& error);

/// Parses script text (a leading byte-order mark skipped), one step a line (blank lines and `#`
/// comments skipped), into `out`; on the first bad line false with `error` ("NAME:LINE: reason").
/// `folder` and `depth` as in StepParser.
bool ParseSteps(const std::string& text, const std::string& name, const std::string& folder,
                int depth, std::vector<ScriptStep>& out, std::string& error);

/// `s` as a finite number, all of it.
bool ParseNumber(const std::string& s, double& into);

/// The largest numbers a script may use: a day of seconds, a hundred million frames, a hundred
/// times normal speed, a hundred thousand reference pixels of drag.
inline constexpr double kMaxScriptSeconds = 86400.0;
inline constexpr double kMaxScriptFrames = 1e8;
inline constexpr double kMaxScriptTimeScale = 100.0;
inline constexpr double kMaxScriptDrag = 1e5;
/// Fingers a script can put down at once are numbered 0 to this.
inline constexpr int kMaxScriptFinger = 9;

/// The text argument of the log steps: the rest of the line, or a quoted text followed by an
/// optional timeout when `withTimeout`.
bool ParseLogText(StepParser& p, ScriptStep& s, bool withTimeout);

/// What a running step has done so far; cleared before each step.
struct StepProgress {
  bool begun = false;
  bool released = false;
  double elapsed = 0.0;
  long frames = 0;
  Vec2 from, to;
};

/// What a step's runner may use: the engine, the log, the pointer and the failure report.
class ScriptContext {
 public:
  ScriptContext(std::string name, std::function<void(const std::string&)> out)
      : name_(std::move(name)), out_(std::move(out)) {}

  Engine& GetEngine() { return *engine_; }
  void SetEngine(Engine& engine) { engine_ = &engine; }
  StepProgress& Progress() { return progress_; }

  /// Prints "FILE:LINE: STEP: why" and counts the step as failed.
  void Fail(const ScriptStep& s, const std::string& why);
  /// The object at `p`; otherwise the step fails and null.
  SceneObject* Object(const ScriptStep& s, const ObjectPath& p);
  /// The object at `p` if it is active in the tree; otherwise the step fails and null.
  SceneObject* ActiveObject(const ScriptStep& s, const ObjectPath& p);
  /// The centre of the object's rectangle in screen pixels.
  Vec2 ScreenCentre(SceneObject& o);
  /// Pushes one pointer record of finger `finger` (the pointer id of its touch).
  void Press(PointerEvent::Phase phase, Vec2 at, int finger = 0);
  /// Where each finger that a hold step put down rests, until lift.
  std::map<int, Vec2>& Held() { return held_; }
  /// Ends the script and asks the engine to quit.
  void Finish();
  bool Finished() const { return finished_; }

  /// The most log lines kept for wait-until-log: lines it has not looked at yet that hold one of
  /// the script's log texts; past this the oldest go.
  static constexpr std::size_t kMaxKeptLogLines = 1000;
  /// The texts the script's log steps look for (set when the script is attached).
  void WatchLogTexts(std::vector<std::string> texts);
  /// A line logged since the script was attached: only what the log steps can ask about is kept.
  void OnLogLine(const std::string& line);
  /// Some line since the script was attached contains `text` (a watched text).
  bool LogSeen(const std::string& text) const;
  /// wait-until-log: true when a line kept since the last match contains `text`; that line and
  /// the ones before it are used up.
  bool TakeLogLine(const std::string& text);
  /// Lines kept now, for tests of the bound.
  std::size_t KeptLogLines() const { return kept_.size(); }

  /// Where the include running `level` includes deep is in its steps (0 when it starts).
  std::size_t& IncludeIndex(std::size_t level) {
    if (includes_.size() <= level) includes_.resize(level + 1, 0);
    return includes_[level];
  }
  /// The include at `level` has run all its steps.
  void EndInclude(std::size_t level) { includes_.resize(level); }
  /// How many includes deep the step now running is.
  std::size_t& IncludeLevel() { return includeLevel_; }

  const std::vector<std::string>& Failures() const { return failures_; }
  void SetOutput(std::function<void(const std::string&)> out) { out_ = std::move(out); }

 private:
  std::string name_;
  std::function<void(const std::string&)> out_;
  Engine* engine_ = nullptr;
  StepProgress progress_;
  bool finished_ = false;
  std::vector<std::string> watched_;  // texts of the script's log steps
  std::vector<bool> seen_;            // per watched text: some line since the start held it
  std::deque<std::string> kept_;      // lines since the last wait-until-log match
  std::vector<std::size_t> includes_;
  std::size_t includeLevel_ = 0;
  std::vector<std::string> failures_;
  std::map<int, Vec2> held_;
};

struct StepKind {
  std::string_view keyword;
  /// Split the arguments on blanks before Parse (steps that take the rest of the line don't).
  bool split = true;
  /// Checks the arguments and fills the step.
  bool (*parse)(StepParser& p, ScriptStep& s) = nullptr;
  /// Plays the step for this frame; true when it is over.
  bool (*run)(ScriptContext& c, const ScriptStep& s) = nullptr;
};

/// Every step of every group.
std::vector<const StepKind*> AllStepKinds();
/// The step with this keyword, or null.
const StepKind* FindStepKind(std::string_view keyword);

// The groups of steps, one table each.
std::span<const StepKind> WaitSteps();
std::span<const StepKind> PointerSteps();
std::span<const StepKind> KeySteps();
std::span<const StepKind> CheckSteps();
std::span<const StepKind> OutputSteps();
std::span<const StepKind> IncludeSteps();

}  // namespace engine
