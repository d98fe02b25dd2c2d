#include "engine/automation/script_runner.h"

#include "engine/automation/screenshot.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_tree.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <iostream>
#include <sstream>

namespace engine {

struct ScriptRunner::Step {
  enum class Kind {
    Wait,
    WaitFrames,
    WaitUntilActive,
    WaitUntilLog,
    Tap,
    DragTo,
    DragBy,
    ExpectActive,
    ExpectInactive,
    ExpectLog,
    ExpectPref,
    Screenshot,
    DumpTree,
    TimeScale,
    Quit,
  };
  Kind kind = Kind::Quit;
  int line = 0;
  std::string source;  // the step as written, for messages
  ObjectPath path, path2;
  double number = 0.0;      // seconds, frames, time scale
  Vec2 delta;               // drag by
  double seconds = 0.4;     // drag length
  double timeout = 10.0;    // waits, unscaled seconds
  std::string text, text2;  // log text, file, pref key and value
};

namespace {

constexpr int kPointerId = 0;

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Splits on blanks; "double quotes" keep blanks inside a token (\" and \\ escape).
bool Tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::string tok;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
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
      if (!closed) {
        error = "unclosed quote";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        tok += line[i++];
    }
    out.push_back(std::move(tok));
  }
  return true;
}

bool Number(const std::string& s, double& v) {
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, v);
  return !s.empty() && r.ec == std::errc() && r.ptr == end && std::isfinite(v);
}

std::string TypeName(const Component& c) {
  int status = 0;
  const char* mangled = typeid(c).name();
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && d) ? d : mangled;
  std::free(d);
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

void DumpObject(SceneObject& o, std::ostream& out) {
  std::string comps;
  for (const auto& c : o.Components()) {
    if (!comps.empty()) comps += ",";
    comps += TypeName(*c);
  }
  const Rect r = o.GetTransform().WorldRect();
  char rect[96];
  std::snprintf(rect, sizeof rect, "%.1f %.1f %.1f %.1f", r.x, r.y, r.width, r.height);
  out << o.Path() << '\t' << (o.ActiveInTree() ? "active" : "inactive") << '\t' << comps << '\t'
      << rect << '\n';
  for (const auto& ch : o.Children()) DumpObject(*ch, out);
}

}  // namespace

ScriptRunner::ScriptRunner() {
  out_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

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
  std::unique_ptr<ScriptRunner> runner(new ScriptRunner());
  runner->name_ = name;
  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  using Kind = Step::Kind;
  while (std::getline(lines, raw)) {
    ++lineNo;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    auto fail = [&](const std::string& why) {
      error = name + ":" + std::to_string(lineNo) + ": " + why;
      return nullptr;
    };
    std::vector<std::string> t;
    std::string tokError;
    const std::size_t kwEnd = line.find_first_of(" \t");
    const std::string keyword = line.substr(0, kwEnd);
    const std::string rest = kwEnd == std::string::npos ? std::string() : Trim(line.substr(kwEnd));
    Step s;
    s.line = lineNo;
    s.source = line;
    const bool logStep = keyword == "wait-until-log" || keyword == "expect-log";
    if (!logStep && !Tokenize(rest, t, tokError)) return fail(tokError);
    auto path = [&](const std::string& p, ObjectPath& into) {
      std::string e;
      auto parsed = ObjectPath::Parse(p, e);
      if (!parsed) {
        error = name + ":" + std::to_string(lineNo) + ": " + e;
        return false;
      }
      into = std::move(*parsed);
      return true;
    };
    auto seconds = [&](const std::string& v, double& into, const char* what) {
      if (!Number(v, into) || into < 0.0) {
        error = name + ":" + std::to_string(lineNo) + ": " + what + " '" + v +
                "' is not a number of seconds";
        return false;
      }
      return true;
    };
    auto arity = [&](std::size_t min, std::size_t max) {
      return t.size() >= min && t.size() <= max;
    };
    const std::string usage = "usage: ";
    if (keyword == "wait") {
      if (!arity(1, 1)) return fail(usage + "wait SECONDS");
      s.kind = Kind::Wait;
      if (!seconds(t[0], s.number, "wait")) return nullptr;
    } else if (keyword == "wait-frames") {
      if (!arity(1, 1)) return fail(usage + "wait-frames N");
      s.kind = Kind::WaitFrames;
      if (!Number(t[0], s.number) || s.number < 0 || s.number != std::floor(s.number))
        return fail("wait-frames '" + t[0] + "' is not a whole number of frames");
    } else if (keyword == "wait-until-active") {
      if (!arity(1, 2)) return fail(usage + "wait-until-active PATH [TIMEOUT]");
      s.kind = Kind::WaitUntilActive;
      if (!path(t[0], s.path)) return nullptr;
      if (t.size() == 2 && !seconds(t[1], s.timeout, "timeout")) return nullptr;
    } else if (logStep) {
      s.kind = keyword == "expect-log" ? Kind::ExpectLog : Kind::WaitUntilLog;
      if (!rest.empty() && rest[0] == '"') {
        if (!Tokenize(rest, t, tokError)) return fail(tokError);
        s.text = t[0];
        if (s.kind == Kind::WaitUntilLog && t.size() == 2) {
          if (!seconds(t[1], s.timeout, "timeout")) return nullptr;
        } else if (t.size() > 1) {
          return fail(usage + keyword +
                      (s.kind == Kind::WaitUntilLog ? " \"TEXT\" [TIMEOUT]" : " TEXT"));
        }
      } else {
        s.text = rest;
      }
      if (s.text.empty()) return fail(usage + keyword + " TEXT");
    } else if (keyword == "tap") {
      if (!arity(1, 1)) return fail(usage + "tap PATH");
      s.kind = Kind::Tap;
      if (!path(t[0], s.path)) return nullptr;
    } else if (keyword == "drag") {
      if (t.size() >= 3 && t[1] == "to" && t.size() <= 4) {
        s.kind = Kind::DragTo;
        if (!path(t[0], s.path) || !path(t[2], s.path2)) return nullptr;
        if (t.size() == 4 && !seconds(t[3], s.seconds, "drag time")) return nullptr;
      } else if (t.size() >= 4 && t[1] == "by" && t.size() <= 5) {
        s.kind = Kind::DragBy;
        if (!path(t[0], s.path)) return nullptr;
        double dx = 0, dy = 0;
        if (!Number(t[2], dx) || !Number(t[3], dy))
          return fail("drag by '" + t[2] + " " + t[3] + "' is not two numbers");
        s.delta = {static_cast<float>(dx), static_cast<float>(dy)};
        if (t.size() == 5 && !seconds(t[4], s.seconds, "drag time")) return nullptr;
      } else {
        return fail(usage + "drag PATH to PATH [SECONDS] | drag PATH by DX DY [SECONDS]");
      }
    } else if (keyword == "expect-active" || keyword == "expect-inactive") {
      if (!arity(1, 1)) return fail(usage + keyword + " PATH");
      s.kind = keyword == "expect-active" ? Kind::ExpectActive : Kind::ExpectInactive;
      if (!path(t[0], s.path)) return nullptr;
    } else if (keyword == "expect-pref") {
      if (!arity(2, 2)) return fail(usage + "expect-pref KEY VALUE");
      s.kind = Kind::ExpectPref;
      s.text = t[0];
      s.text2 = t[1];
    } else if (keyword == "screenshot") {
      if (!arity(1, 1)) return fail(usage + "screenshot FILE");
      s.kind = Kind::Screenshot;
      s.text = t[0];
    } else if (keyword == "dump-tree") {
      if (!arity(0, 1)) return fail(usage + "dump-tree [FILE]");
      s.kind = Kind::DumpTree;
      if (!t.empty()) s.text = t[0];
    } else if (keyword == "timescale") {
      if (!arity(1, 1)) return fail(usage + "timescale X");
      s.kind = Kind::TimeScale;
      if (!Number(t[0], s.number) || s.number < 0)
        return fail("timescale '" + t[0] + "' is not a number >= 0");
    } else if (keyword == "quit") {
      if (!arity(0, 0)) return fail(usage + "quit");
      s.kind = Kind::Quit;
    } else {
      return fail("unknown step '" + keyword + "'");
    }
    runner->steps_.push_back(std::move(s));
  }
  return runner;
}

void ScriptRunner::Attach(Engine& engine) {
  engine_ = &engine;
  EventSystem::Ensure(engine);
  sink_ = Log::AddSink([this](const LogRecord& r) { log_.push_back(r.text); });
  hasSink_ = true;
  hook_ = engine.AddFrameHook(FramePhase::Late, [this] { OnFrame(); });
}

void ScriptRunner::OnFrame() {
  while (!finished_ && current_ < steps_.size()) {
    if (!Run(steps_[current_])) return;
    ++current_;
    begun_ = false;
    released_ = false;
    elapsed_ = 0.0;
    frames_ = 0;
  }
  if (!finished_) Finish();
}

void ScriptRunner::Finish() {
  finished_ = true;
  if (engine_) engine_->RequestQuit();
}

void ScriptRunner::Fail(const Step& s, const std::string& why) {
  std::string line = name_ + ":" + std::to_string(s.line) + ": " + s.source + ": " + why;
  failures_.push_back(line);
  if (out_) out_(line);
}

SceneObject* ScriptRunner::Object(const Step& s, const ObjectPath& p) {
  SceneObject* o = p.Find(*engine_);
  if (!o) Fail(s, "no object at '" + p.text + "'");
  return o;
}

Vec2 ScriptRunner::ScreenCentre(SceneObject& o) {
  for (Canvas* c : CollectCanvases(*engine_)) c->ApplyScreen();
  const auto corners = o.GetTransform().WorldCorners();
  return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
}

SceneObject* ScriptRunner::ActiveObject(const Step& s, const ObjectPath& p) {
  SceneObject* o = Object(s, p);
  if (o && !o->ActiveInTree()) {
    Fail(s, "'" + p.text + "' is inactive");
    return nullptr;
  }
  return o;
}

void ScriptRunner::Press(PointerEvent::Phase phase, Vec2 at) {
  engine_->Input().Push({kPointerId, phase, PointerEvent::Device::Touch, at});
}

bool ScriptRunner::RunDrag(const Step& s) {
  if (!begun_) {
    begun_ = true;
    SceneObject* o = ActiveObject(s, s.path);
    if (!o) return true;
    from_ = ScreenCentre(*o);
    if (s.kind == Step::Kind::DragTo) {
      SceneObject* dest = Object(s, s.path2);
      if (!dest) return true;
      to_ = ScreenCentre(*dest);
    } else {
      // The offset is in reference pixels of the object's canvas.
      const Canvas* canvas = o->FindUpward<Canvas>(true);
      to_ = from_ + s.delta * (canvas ? canvas->ScaleFactor() : 1.f);
    }
    Press(PointerEvent::Phase::Down, from_);
    return false;
  }
  if (released_) return true;  // the release has been handled by now
  elapsed_ += engine_->GetTime().UnscaledDeltaTime();
  ++frames_;
  // At least three moves, so that even a zero-length drag crosses frames like a finger.
  const double progress = s.seconds > 0.0 ? elapsed_ / s.seconds : 1.0;
  if (progress >= 1.0 && frames_ >= 3) {
    Press(PointerEvent::Phase::Move, to_);
    Press(PointerEvent::Phase::Up, to_);
    released_ = true;
    return false;
  }
  const float k = static_cast<float>(std::min(1.0, progress));
  Press(PointerEvent::Phase::Move, Vec2::Lerp(from_, to_, k));
  return false;
}

bool ScriptRunner::Run(const Step& s) {
  using Kind = Step::Kind;
  Time& time = engine_->GetTime();
  switch (s.kind) {
    case Kind::Wait:
      if (!begun_) {
        begun_ = true;
        return s.number <= 0.0;
      }
      elapsed_ += time.DeltaTime();
      return elapsed_ + 1e-9 >= s.number;
    case Kind::WaitFrames:
      if (!begun_) {
        begun_ = true;
        return s.number <= 0.0;
      }
      return ++frames_ >= static_cast<long>(s.number);
    case Kind::WaitUntilActive: {
      if (begun_) elapsed_ += time.UnscaledDeltaTime();
      begun_ = true;
      SceneObject* o = s.path.Find(*engine_);
      if (o && o->ActiveInTree()) return true;
      if (elapsed_ + 1e-9 >= s.timeout) {
        Fail(s, o ? "still inactive after " + std::to_string(s.timeout) + " s"
                  : "no object at '" + s.path.text + "' after " + std::to_string(s.timeout) + " s");
        return true;
      }
      return false;
    }
    case Kind::WaitUntilLog: {
      if (begun_) elapsed_ += time.UnscaledDeltaTime();
      begun_ = true;
      for (std::size_t i = logCursor_; i < log_.size(); ++i) {
        if (log_[i].find(s.text) != std::string::npos) {
          logCursor_ = i + 1;
          return true;
        }
      }
      if (elapsed_ + 1e-9 >= s.timeout) {
        Fail(s,
             "no log line containing '" + s.text + "' within " + std::to_string(s.timeout) + " s");
        return true;
      }
      return false;
    }
    case Kind::Tap:
      if (!begun_) {
        begun_ = true;
        SceneObject* o = ActiveObject(s, s.path);
        if (!o) return true;
        from_ = ScreenCentre(*o);
        Press(PointerEvent::Phase::Down, from_);
        return false;
      }
      // The step ends the frame after the release, once the event system has delivered it,
      // so that the next step sees what the tap did.
      if (released_) return true;
      Press(PointerEvent::Phase::Up, from_);
      released_ = true;
      return false;
    case Kind::DragTo:
    case Kind::DragBy:
      return RunDrag(s);
    case Kind::ExpectActive:
    case Kind::ExpectInactive:
      if (SceneObject* o = Object(s, s.path)) {
        const bool active = o->ActiveInTree();
        if (s.kind == Kind::ExpectActive && !active) Fail(s, "'" + s.path.text + "' is inactive");
        if (s.kind == Kind::ExpectInactive && active) Fail(s, "'" + s.path.text + "' is active");
      }
      return true;
    case Kind::ExpectLog:
      for (const std::string& l : log_)
        if (l.find(s.text) != std::string::npos) return true;
      Fail(s, "no log line contains '" + s.text + "'");
      return true;
    case Kind::ExpectPref: {
      PrefsStore& prefs = Prefs();
      if (!prefs.HasKey(s.text)) {
        Fail(s, "'" + s.text + "' is not set");
        return true;
      }
      double want = 0;
      const std::string asText = prefs.GetString(s.text, "");
      const bool intMatches =
          Number(s.text2, want) && want == std::floor(want) &&
          prefs.GetInt(s.text, static_cast<int>(want) + 1) == static_cast<int>(want);
      if (!intMatches && asText != s.text2)
        Fail(s, "'" + s.text + "' is '" +
                    (asText.empty() ? std::to_string(prefs.GetInt(s.text, 0)) : asText) +
                    "', expected '" + s.text2 + "'");
      return true;
    }
    case Kind::Screenshot:
      if (!SaveScreenshot(*engine_, s.text)) Fail(s, "could not write '" + s.text + "'");
      return true;
    case Kind::DumpTree: {
      for (Canvas* c : CollectCanvases(*engine_)) c->ApplyScreen();
      std::ostringstream out;
      if (Scene* a = engine_->Scenes().ActiveScene())
        for (const auto& r : a->Roots()) DumpObject(*r, out);
      for (const auto& r : engine_->Scenes().PersistentScene().Roots()) DumpObject(*r, out);
      if (s.text.empty()) {
        std::cout << out.str() << std::flush;
      } else {
        std::ofstream f(s.text, std::ios::binary);
        f << out.str();
        if (!f) Fail(s, "could not write '" + s.text + "'");
      }
      return true;
    }
    case Kind::TimeScale:
      time.SetTimeScale(s.number);
      return true;
    case Kind::Quit:
      Finish();
      return true;
  }
  return true;
}

}  // namespace engine
