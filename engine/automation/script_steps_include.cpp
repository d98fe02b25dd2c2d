// include FILE [NAME=VALUE ...]: plays another script's steps here, with every ${NAME} in it
// replaced by VALUE. The included file is read and checked when the including script is loaded;
// its name is relative to the including script's folder.
#include "engine/automation/script_step.h"

#include <array>
#include <filesystem>

namespace engine {

namespace {

/// Deep enough for a location that includes its levels that include their drops; a file that
/// includes itself stops here instead of forever.
constexpr int kMaxIncludeDepth = 8;

/// Failures of an included step name the include's line, then the line in the included file.
/// Steps of deeper includes carry their include's line in `file`, so the same holds for them.
void Relabel(ScriptStep& step, const std::string& file, int includeLine) {
  step.source = file + ":" + std::to_string(step.line) + ": " + step.source;
  step.line = includeLine;
  for (ScriptStep& inner : step.steps) Relabel(inner, file, includeLine);
}

// True when `file` (links followed) lies in `folder` or below it.
bool IsInside(const std::filesystem::path& file, const std::string& folder) {
  std::error_code ec;
  const auto base = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, ec);
  if (ec) return false;
  const auto target = std::filesystem::weakly_canonical(file, ec);
  if (ec) return false;
  const auto rel = target.lexically_relative(base);
  return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}

bool ParseInclude(StepParser& p, ScriptStep& s) {
  if (p.Args().empty()) return p.Fail("usage: include FILE [NAME=VALUE ...]");
  if (p.Depth() >= kMaxIncludeDepth) return p.Fail("includes nested deeper than 8");
  const std::filesystem::path file = std::filesystem::path(p.Folder()) / p.Args()[0];
  // Only the script's own folder (and the folders in it) is read: an error about a line of any
  // other file would show that file's contents.
  if (!IsInside(file, p.Folder())) {
    return p.Fail("'" + p.Args()[0] +
                  "' is outside the script's folder; an included file must be in it");
  }
  std::string text, error;
  if (!ReadScriptFile(file.string(), text, error)) return p.Fail(error);
  for (std::size_t i = 1; i < p.Args().size(); ++i) {
    const std::string& arg = p.Args()[i];
    const std::size_t eq = arg.find('=');
    if (eq == 0 || eq == std::string::npos) return p.Fail("'" + arg + "' is not NAME=VALUE");
    const std::string key = "${" + arg.substr(0, eq) + "}";
    const std::string value = arg.substr(eq + 1);
    for (std::size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  }
  if (const std::size_t at = text.find("${"); at != std::string::npos) {
    const std::size_t end = text.find('}', at);
    return p.Fail("no value for " + text.substr(at, end == std::string::npos ? 2 : end - at + 1) +
                  " in '" + p.Args()[0] + "'");
  }
  if (!ParseSteps(text, p.Args()[0], file.parent_path().string(), p.Depth() + 1, s.steps, error))
    return p.Fail(error);
  for (ScriptStep& step : s.steps) Relabel(step, p.Args()[0], s.line);
  return true;
}

bool RunInclude(ScriptContext& c, const ScriptStep& s) {
  const std::size_t level = c.IncludeLevel()++;
  struct Leave {
    ScriptContext& c;
    ~Leave() { --c.IncludeLevel(); }
  } leave{c};
  while (c.IncludeIndex(level) < s.steps.size() && !c.Finished()) {
    const ScriptStep& step = s.steps[c.IncludeIndex(level)];
    if (!step.kind->run(c, step)) return false;
    ++c.IncludeIndex(level);
    c.Progress() = {};
  }
  c.EndInclude(level);
  return true;
}

constexpr std::array kSteps{
    StepKind{"include", true, ParseInclude, RunInclude},
};

}  // namespace

std::span<const StepKind> IncludeSteps() { return kSteps; }

}  // namespace engine
