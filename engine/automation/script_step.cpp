/*
 * Turns script text into steps and holds the state those steps share while they run. ParseSteps
 * takes the text line by line, looks up the keyword and lets that kind's parse function read its
 * arguments through a StepParser. The parser's readers return false after storing a reason with
 * Fail, and the first such failure ends the parse. At run time ScriptContext matches log lines,
 * finds objects, pushes touches and collects failures.
 */
#include "engine/automation/script_step.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tree.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

// A quote is special only where a token starts: `ab"c d` gives `ab"c` and `d`, while `"b c"` gives
// the single token `b c`. An empty pair of quotes yields an empty argument.
bool StepParser::Split() {
  args_.clear();
  const std::string& line = rest_;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string tok;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // A backslash keeps the next character as it is, so `\"` puts a quote in the token and
        // `\n` puts in a plain n.
        if (line[i] == '\\' && i + 1 < line.size()) {
          tok += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          ++i;
          closed = true;
          break;
        } else {
          tok += line[i++];
        }
      }
      if (!closed) return Fail("unclosed quote");
    } else {
      while (i < line.size() && !IsBlank(line[i])) tok += line[i++];
    }
    args_.push_back(std::move(tok));
  }
  return true;
}

bool StepParser::Count(std::size_t min, std::size_t max, std::string_view usage) {
  if (args_.size() >= min && args_.size() <= max) return true;
  return Fail("usage: " + std::string(usage));
}

// Strips an optional trailing `finger N`, so a Count made afterwards sees only the other
// arguments: `10 20 finger 0` leaves `10 20` and sets 0. Without it, `into` keeps the caller's
// value.
bool StepParser::Finger(int& into) {
  const std::size_t n = args_.size();
  if (n < 2 || args_[n - 2] != "finger") return true;
  double v = 0;
  if (!ParseNumber(args_[n - 1], v) || v < 0 || v > kMaxScriptFinger || v != std::floor(v))
    return Fail("finger '" + args_[n - 1] + "' is not a whole number from 0 to " +
                std::to_string(kMaxScriptFinger));
  into = static_cast<int>(v);
  args_.resize(n - 2);
  return true;
}

bool StepParser::Path(std::size_t i, ObjectPath& into) {
  std::string e;
  auto parsed = ObjectPath::Parse(args_.at(i), e);
  if (!parsed) return Fail(e);
  into = std::move(*parsed);
  return true;
}

bool StepParser::Seconds(std::size_t i, double& into, std::string_view what) {
  if (Number(i, into) && into >= 0.0 && into <= kMaxScriptSeconds) return true;
  return Fail(std::string(what) + " '" + args_.at(i) + "' is not a number of seconds from 0 to " +
              std::to_string(static_cast<long>(kMaxScriptSeconds)));
}

// `at` throws when the argument is missing, so callers must check the number of arguments first.
bool StepParser::Number(std::size_t i, double& into) const {
  return ParseNumber(args_.at(i), into);
}

bool ReadScriptFile(const std::string& file, std::string& text, std::string& error) {
  // Only a regular file is read (a folder, a pipe or a device is refused at once), and only up
  // to a size no hand-written script comes near.
  const std::string shown = Printable(file);
  // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before the file type
  // can be checked.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = shown + ": cannot open the script: " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // The return value is taken from `error` being empty, so text left from an earlier call must go.
  error.clear();
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = shown + ": the script is not a regular file";
  } else if (st.st_size > kMaxScriptBytes) {
    error = shown + ": the script is larger than " + std::to_string(kMaxScriptBytes / 1024) + " KB";
  } else {
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // A read may return fewer bytes than asked or be interrupted by a signal, so it repeats. A
    // file that shrank after fstat ends the loop early and is reported below.
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got != text.size()) error = shown + ": cannot read the script";
  }
  ::close(fd);
  return error.empty();
}

// Steps are appended to `out` as they parse, so after a failure it still holds those from the
// lines before the bad one.
bool ParseSteps(const std::string& text, const std::string& name, const std::string& folder,
                int depth, std::vector<ScriptStep>& out, std::string& error) {
  // Editors may begin a UTF-8 file with a byte-order mark; it is not part of the first step.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::istringstream lines(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size())
                                                            : text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(lines, raw)) {
    // Blank lines and comments count too, so that the number in a message matches the line in an
    // editor.
    ++lineNo;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    // `expect-log Ready now` becomes the keyword `expect-log` and the rest `Ready now`; a keyword
    // alone gets an empty rest.
    const std::size_t keywordEnd = line.find_first_of(" \t");
    StepParser parser(
        line.substr(0, keywordEnd),
        keywordEnd == std::string::npos ? std::string() : Trim(line.substr(keywordEnd)), folder,
        depth);
    ScriptStep step;
    step.kind = FindStepKind(parser.Keyword());
    step.line = lineNo;
    step.source = line;
    // Only kinds with `split` set have their arguments tokenised first; the others receive the
    // rest of the line with its quotes and spacing intact.
    const bool parsed =
        step.kind ? (!step.kind->split || parser.Split()) && step.kind->parse(parser, step)
                  : parser.Fail("unknown step '" + parser.Keyword() + "'");
    if (!parsed) {
      error = Printable(name + ":" + std::to_string(lineNo) + ": " + parser.Error());
      return false;
    }
    out.push_back(std::move(step));
  }
  return true;
}

// The whole string must be one finite number: `1.5` and `1e3` pass, while `1.5s`, `+1`, `inf` and
// an empty string do not.
bool ParseNumber(const std::string& s, double& into) {
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, into);
  return !s.empty() && r.ec == std::errc() && r.ptr == end && std::isfinite(into);
}

bool StepParser::Fail(std::string why) {
  error_ = std::move(why);
  return false;
}

// wait-until-log and expect-log take the rest of the line as the text; quoted, the text may be
// followed by more arguments (wait-until-log's timeout).
bool ParseLogText(StepParser& p, ScriptStep& s, bool withTimeout) {
  const std::string usage = p.Keyword() + (withTimeout ? " \"TEXT\" [TIMEOUT]" : " TEXT");
  if (!p.Rest().empty() && p.Rest()[0] == '"') {
    if (!p.Split()) return false;
    // The rest starts with a quote, so a successful Split has produced at least one argument.
    s.text = p.Args()[0];
    if (withTimeout && p.Args().size() == 2) {
      if (!p.Seconds(1, s.timeout, "timeout")) return false;
    } else if (p.Args().size() > 1) {
      return p.Fail("usage: " + usage);
    }
  } else {
    // Unquoted, a trailing number belongs to the text: `wait-until-log Ready 5` looks for `Ready
    // 5` and sets no timeout.
    s.text = p.Rest();
  }
  if (s.text.empty()) return p.Fail("usage: " + p.Keyword() + " TEXT");
  return true;
}

void ScriptContext::WatchLogTexts(std::vector<std::string> texts) {
  watched_ = std::move(texts);
  seen_.assign(watched_.size(), false);
}

void ScriptContext::OnLogLine(const std::string& line) {
  bool wanted = false;
  // One line can match several texts, so the loop does not stop at the first. `seen_` stays set
  // even after the line itself is dropped from `kept_`.
  for (std::size_t i = 0; i < watched_.size(); ++i) {
    if (line.find(watched_[i]) == std::string::npos) continue;
    seen_[i] = true;
    wanted = true;
  }
  if (!wanted) return;
  kept_.push_back(line);
  if (kept_.size() > kMaxKeptLogLines) kept_.pop_front();
}

bool ScriptContext::LogSeen(const std::string& text) const {
  for (std::size_t i = 0; i < watched_.size(); ++i) {
    // This compares whole texts, not substrings, so a text that was not passed to WatchLogTexts
    // counts as unseen.
    if (watched_[i] == text && seen_[i]) return true;
  }
  return false;
}

bool ScriptContext::TakeLogLine(const std::string& text) {
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    if (kept_[i].find(text) == std::string::npos) continue;
    // Everything up to and including the match is removed, so successive calls follow log order.
    // With lines A, B and C kept, taking B leaves only C, and a later search for A fails.
    kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return true;
  }
  return false;
}

void ScriptContext::Fail(const ScriptStep& s, const std::string& why) {
  std::string line = Printable(name_ + ":" + std::to_string(s.line) + ": " + s.source + ": " + why);
  failures_.push_back(line);
  if (out_) out_(line);
}

// A null result has already been recorded as a failure, so the caller need not call Fail again.
SceneObject* ScriptContext::Object(const ScriptStep& s, const ObjectPath& p) {
  SceneObject* o = p.Find(*engine_);
  if (!o) Fail(s, "no object at '" + p.text + "'");
  return o;
}

SceneObject* ScriptContext::ActiveObject(const ScriptStep& s, const ObjectPath& p) {
  SceneObject* o = Object(s, p);
  if (o && !o->ActiveInTree()) {
    Fail(s, "'" + p.text + "' is inactive");
    return nullptr;
  }
  return o;
}

Vec2 ScriptContext::ScreenCentre(SceneObject& o) {
  for (Canvas* c : CollectCanvases(*engine_)) c->ApplyScreen();
  const auto corners = o.GetTransform().WorldCorners();
  // The mean of the corners is the centre for a rotated rectangle too: (0,0), (100,0), (100,40)
  // and (0,40) give (50,20).
  return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
}

void ScriptContext::Press(PointerEvent::Phase phase, Vec2 at, int finger) {
  engine_->Input().Push({finger, phase, PointerEvent::Device::Touch, at});
}

void ScriptContext::Finish() {
  finished_ = true;
  // A context that was never given an engine can still finish; it just has nothing to ask to quit.
  if (engine_) engine_->RequestQuit();
}

// The result points at the groups' own elements and ScriptStep keeps such a pointer in `kind`, so
// the groups must refer to tables that outlive the parsed steps.
std::vector<const StepKind*> AllStepKinds() {
  std::vector<const StepKind*> all;
  for (const auto group :
       {WaitSteps(), PointerSteps(), KeySteps(), CheckSteps(), OutputSteps(), IncludeSteps()})
    for (const StepKind& k : group) all.push_back(&k);
  return all;
}

// The first match in group order wins if two kinds share a keyword. ParseSteps turns null into an
// "unknown step" error.
const StepKind* FindStepKind(std::string_view keyword) {
  for (const StepKind* k : AllStepKinds())
    if (k->keyword == keyword) return k;
  return nullptr;
}

}  // namespace engine
