// ScriptRunner: plays a plain-text script of steps against the running game, one step after
// another, through the same pointer records a finger produces (see docs/automation.md). The
// steps themselves live in a table (script_step.h).
//
// Load() parses the whole file first; any error (unknown step, bad number, bad path) is
// reported with its line number before anything runs. Attach() hooks the runner into the
// engine's frame (FramePhase::Late); pointer records it pushes are consumed by the pointer router
// at the start of the next frame. A failed step prints one line naming its line number and why
// and the script goes on; when the script ends or `quit` runs, the runner asks the engine to quit
// and ExitCode() is 1 if any step failed, else 0.
#pragma once

#include "engine/automation/script_step.h"
#include "engine/core/log.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

class ScriptRunner {
 public:
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  /// A larger script file is refused.
  static constexpr long kMaxFileBytes = kMaxScriptBytes;

  /// Parses the script file (a regular file of at most kMaxFileBytes); null with `error`
  /// ("FILE:LINE: reason", control bytes shown as '?') on failure.
  static std::unique_ptr<ScriptRunner> Load(const std::string& file, std::string& error);
  /// Parses script text; `name` is used in messages.
  static std::unique_ptr<ScriptRunner> Parse(const std::string& text, const std::string& name,
                                             std::string& error);

  /// Starts running on `engine` from its next frame (also makes sure it has a pointer router).
  void Attach(Engine& engine);
  /// True once every step ran or `quit` ran.
  bool Finished() const { return context_.Finished(); }
  /// 0 when every step passed, 1 when any failed.
  int ExitCode() const { return context_.Failures().empty() ? 0 : 1; }
  /// Log lines kept for the script's log steps now (at most ScriptContext::kMaxKeptLogLines).
  std::size_t KeptLogLines() const { return context_.KeptLogLines(); }
  /// The failure lines printed so far.
  const std::vector<std::string>& Failures() const { return context_.Failures(); }
  /// Where failure lines go; default standard error.
  void SetOutput(std::function<void(const std::string&)> out) {
    context_.SetOutput(std::move(out));
  }

 private:
  explicit ScriptRunner(const std::string& name);
  void OnFrame();

  std::vector<ScriptStep> steps_;
  std::size_t current_ = 0;
  ScriptContext context_;
  Engine* engine_ = nullptr;
  int hook_ = 0;
  Log::SinkId sink_ = 0;
  bool hasSink_ = false;
};

}  // namespace engine
