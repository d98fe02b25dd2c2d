/*
 * Runs a parsed script from a frame hook. Parse builds the full list of steps, Attach connects the
 * runner to the log and the frame, and OnFrame then works through the list. The context holds what
 * outlasts a single step: progress, matched log lines, failures and the finished flag.
 */
#include "engine/automation/script_runner.h"

#include "engine/core/engine.h"
#include "engine/ui/pointer_router.h"

#include <cstdio>
#include <filesystem>

namespace engine {
namespace {

// The texts of every log step, includes' steps too.
void CollectLogTexts(const std::vector<ScriptStep>& steps, std::vector<std::string>& texts) {
  for (const ScriptStep& s : steps) {
    const std::string_view k = s.kind->keyword;
    if (k == "expect-log" || k == "expect-no-log" || k == "wait-until-log") {
      texts.push_back(s.text);
    }
    CollectLogTexts(s.steps, texts);
  }
}

}  // namespace

ScriptRunner::ScriptRunner(const std::string& name)
    : context_(name, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }) {}

ScriptRunner::~ScriptRunner() {
  // The hook and the sink both capture `this`, so they must not outlive the runner. The engine may
  // already be gone, in which case its pointer must not be used.
  if (engine_ && Engine::Exists()) engine_->RemoveFrameHook(hook_);
  if (hasSink_) Log::RemoveSink(sink_);
}

std::unique_ptr<ScriptRunner> ScriptRunner::Load(const std::string& file, std::string& error) {
  std::string text;
  if (!ReadScriptFile(file, text, error)) return nullptr;
  return Parse(text, file, error);
}

std::unique_ptr<ScriptRunner> ScriptRunner::Parse(const std::string& text, const std::string& name,
                                                  std::string& error) {
  std::unique_ptr<ScriptRunner> runner(new ScriptRunner(name));
  const std::string folder = std::filesystem::path(name).parent_path().string();
  if (!ParseSteps(text, name, folder, 0, runner->steps_, error)) return nullptr;
  return runner;
}

void ScriptRunner::Attach(Engine& engine) {
  engine_ = &engine;
  context_.SetEngine(engine);
  PointerRouter::Ensure(engine);
  // Only what the log steps look for is kept, so a long run's memory stays flat.
  std::vector<std::string> texts;
  CollectLogTexts(steps_, texts);
  // The texts are set before the sink is added, because OnLogLine drops lines that match none of
  // them.
  context_.WatchLogTexts(std::move(texts));
  sink_ = Log::AddSink([this](const LogRecord& r) { context_.OnLogLine(r.text); });
  hasSink_ = true;
  hook_ = engine.AddFrameHook(FramePhase::Late, [this] { OnFrame(); });
}

void ScriptRunner::OnFrame() {
  while (!context_.Finished() && current_ < steps_.size()) {
    const ScriptStep& step = steps_[current_];
    // False means the step is not done: it is called again next frame with its progress kept.
    // Steps that complete at once run one after another within the same frame.
    if (!step.kind->run(context_, step)) return;
    ++current_;
    context_.Progress() = {};
  }
  // An empty script gets here on its first frame.
  if (!context_.Finished()) context_.Finish();
}

}  // namespace engine
