#include "engine/automation/script_runner.h"

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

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
  // Only a regular file is read (a folder, a pipe or a device is refused at once), and only up
  // to a size no hand-written script comes near.
  const std::string shown = Printable(file);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = shown + ": cannot open the script: " + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  std::string text;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = shown + ": the script is not a regular file";
  } else if (st.st_size > kMaxFileBytes) {
    error = shown + ": the script is larger than " + std::to_string(kMaxFileBytes / 1024) + " KB";
  } else {
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got != text.size()) error = shown + ": cannot read the script";
  }
  ::close(fd);
  if (!error.empty()) return nullptr;
  return Parse(text, file, error);
}

std::unique_ptr<ScriptRunner> ScriptRunner::Parse(const std::string& text, const std::string& name,
                                                  std::string& error) {
  std::unique_ptr<ScriptRunner> runner(new ScriptRunner(name));
  // Editors may begin a UTF-8 file with a byte-order mark; it is not part of the first step.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::istringstream lines(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size())
                                                            : text);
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
      error = Printable(name + ":" + std::to_string(lineNo) + ": " + parser.Error());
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
