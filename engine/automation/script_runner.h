// ScriptRunner: plays a plain-text script of steps against the running game, one step after
// another, through the same pointer records a finger produces (see docs/automation.md).
//
// Load() parses the whole file first; any error (unknown step, bad number, bad path) is
// reported with its line number before anything runs. Attach() hooks the runner into the
// engine's frame (FramePhase::Late); pointer records it pushes are consumed by the event system
// at the start of the next frame. A failed step prints one line naming its line number and why
// and the script goes on; when the script ends or `quit` runs, the runner asks the engine to quit
// and ExitCode() is 1 if any step failed, else 0.
#pragma once

#include "engine/automation/object_path.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;

class ScriptRunner {
 public:
  struct Step;

  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  /// Parses the script file; null with `error` ("FILE:LINE: reason") on failure.
  static std::unique_ptr<ScriptRunner> Load(const std::string& file, std::string& error);
  /// Parses script text; `name` is used in messages.
  static std::unique_ptr<ScriptRunner> Parse(const std::string& text, const std::string& name,
                                             std::string& error);

  /// Starts running on `engine` from its next frame (also makes sure it has an event system).
  void Attach(Engine& engine);
  /// True once every step ran or `quit` ran.
  bool Finished() const { return finished_; }
  /// 0 when every step passed, 1 when any failed.
  int ExitCode() const { return failures_.empty() ? 0 : 1; }
  /// The failure lines printed so far.
  const std::vector<std::string>& Failures() const { return failures_; }
  /// Where failure lines go; default standard error.
  void SetOutput(std::function<void(const std::string&)> out) { out_ = std::move(out); }

 private:
  ScriptRunner();
  void OnFrame();
  /// Runs the current step for this frame; true when it is over.
  bool Run(const Step& s);
  void Fail(const Step& s, const std::string& why);
  void Finish();
  SceneObject* Object(const Step& s, const ObjectPath& p);
  /// The object at `p` if it is active in the hierarchy; otherwise the step fails and null.
  SceneObject* ActiveObject(const Step& s, const ObjectPath& p);
  Vec2 ScreenCentre(SceneObject& o);
  void Press(PointerEvent::Phase phase, Vec2 at);
  bool RunDrag(const Step& s);

  std::string name_;
  std::vector<Step> steps_;
  Engine* engine_ = nullptr;
  int hook_ = 0;
  Log::SinkId sink_ = 0;
  bool hasSink_ = false;
  std::vector<std::string> log_;
  std::size_t logCursor_ = 0;  // wait-until-log consumes lines up to its match
  std::size_t current_ = 0;
  // State of the step in progress.
  bool begun_ = false;
  bool released_ = false;
  double elapsed_ = 0.0;
  long frames_ = 0;
  Vec2 from_, to_;
  bool finished_ = false;
  std::vector<std::string> failures_;
  std::function<void(const std::string&)> out_;
};

}  // namespace engine
