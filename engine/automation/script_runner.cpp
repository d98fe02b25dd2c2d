#include "engine/automation/script_runner.h"

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

ScriptRunner::ScriptRunner(const std::string& name)
    : context_(name, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }) {}

ScriptRunner::~ScriptRunner() {
  if (engine_ && Engine::Exists()) engine_->RemoveFrameHook(hook_);
  if (hasSink_) Log::RemoveSink(sink_);
}

std::unique_ptr<ScriptRunner> ScriptRunner::Load(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot open the script";
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), file, error);
}

std::unique_ptr<ScriptRunner> ScriptRunner::Parse(const std::string& text, const std::string& name,
                                                  std::string& error) {
  std::unique_ptr<ScriptRunner> runner(new ScriptRunner(name));
  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(lines, raw)) {
    ++lineNo;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    const std::size_t keywordEnd = line.find_first_of(" \t");
    StepParser parser(line.substr(0, keywordEnd), keywordEnd == std::string::npos
                                                      ? std::string()
                                                      : Trim(line.substr(keywordEnd)));
    ScriptStep step;
    step.kind = FindStepKind(parser.Keyword());
    step.line = lineNo;
    step.source = line;
    const bool parsed =
        step.kind ? (!step.kind->split || parser.Split()) && step.kind->parse(parser, step)
                  : parser.Fail("unknown step '" + parser.Keyword() + "'");
    if (!parsed) {
      error = name + ":" + std::to_string(lineNo) + ": " + parser.Error();
      return nullptr;
    }
    runner->steps_.push_back(std::move(step));
  }
  return runner;
}

void ScriptRunner::Attach(Engine& engine) {
  engine_ = &engine;
  context_.SetEngine(engine);
  EventSystem::Ensure(engine);
  sink_ = Log::AddSink([this](const LogRecord& r) { context_.LogLines().push_back(r.text); });
  hasSink_ = true;
  hook_ = engine.AddFrameHook(FramePhase::Late, [this] { OnFrame(); });
}

void ScriptRunner::OnFrame() {
  while (!context_.Finished() && current_ < steps_.size()) {
    const ScriptStep& step = steps_[current_];
    if (!step.kind->run(context_, step)) return;
    ++current_;
    context_.Progress() = {};
  }
  if (!context_.Finished()) context_.Finish();
}

}  // namespace engine
