// Steps that write what the game shows (screenshot, dump-tree, mark) or steer the run (timescale,
// quit).
#include "engine/automation/screenshot.h"
#include "engine/automation/script_step.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_name.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tree.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <typeinfo>

namespace engine {

namespace {

std::string TypeName(const Component& c) { return ShortTypeName(typeid(c).name()); }

// One line per object: path, active/inactive, components, screen rectangle.
void DumpObject(SceneObject& o, std::ostream& out) {
  // Nothing here filters on activity, so inactive objects and their children are listed too.
  std::string comps;
  for (const auto& c : o.Components()) {
    if (!comps.empty()) comps += ",";
    comps += TypeName(*c);
  }
  const Rect r = o.GetTransform().WorldRect();
  // snprintf cuts the text at the buffer's size, so huge coordinates shorten the rectangle rather
  // than overrun it.
  char rect[96];
  std::snprintf(rect, sizeof rect, "%.1f %.1f %.1f %.1f", r.x, r.y, r.width, r.height);
  // Tabs part the four fields; commas join the components and blanks the rectangle's numbers, as
  // in "0.0 0.0 100.0 50.0".
  out << o.Path() << '\t' << (o.ActiveInTree() ? "active" : "inactive") << '\t' << comps << '\t'
      << rect << '\n';
  // Depth first, so a parent's line comes before those of its children.
  for (const auto& ch : o.Children()) DumpObject(*ch, out);
}

bool ParseScreenshot(StepParser& p, ScriptStep& s) {
  if (!p.Count(1, 1, "screenshot FILE")) return false;
  s.text = p.Args()[0];
  return true;
}

bool RunScreenshot(ScriptContext& c, const ScriptStep& s) {
  if (!SaveScreenshot(c.GetEngine(), s.text)) c.Fail(s, "could not write '" + s.text + "'");
  return true;
}

bool ParseDumpTree(StepParser& p, ScriptStep& s) {
  if (!p.Count(0, 1, "dump-tree [FILE]")) return false;
  // Without FILE the text stays empty, which RunDumpTree takes to mean standard output.
  if (!p.Args().empty()) s.text = p.Args()[0];
  return true;
}

bool RunDumpTree(ScriptContext& c, const ScriptStep& s) {
  Engine& engine = c.GetEngine();
  // Has to run before DumpObject reads any rectangle, so that the dump reflects the canvases after
  // this call.
  for (Canvas* canvas : CollectCanvases(engine)) canvas->ApplyScreen();
  std::ostringstream out;
  // Without an active scene only the persistent scene's objects are written.
  if (Scene* a = engine.Scenes().ActiveScene())
    for (const auto& r : a->Roots()) DumpObject(*r, out);
  for (const auto& r : engine.Scenes().PersistentScene().Roots()) DumpObject(*r, out);
  if (s.text.empty()) {
    std::cout << out.str() << std::flush;
    return true;
  }
  // Binary mode keeps each line end a single '\n' on every platform. An existing file is replaced.
  std::ofstream f(s.text, std::ios::binary);
  f << out.str();
  // A failed open also leaves the stream in a failed state, so this one test covers it too.
  if (!f) c.Fail(s, "could not write '" + s.text + "'");
  return true;
}

bool ParseMark(StepParser& p, ScriptStep& s) {
  if (!p.Count(1, 1, "mark LABEL")) return false;
  s.text = p.Args()[0];
  return true;
}

// One line on standard output, flushed at once, so a program watching the game from outside
// knows the moment the script got here (a benchmark starts a phase at a game state this way).
bool RunMark(ScriptContext& c, const ScriptStep& s) {
  // Label "fight" at frame 120 prints "mark fight frame 120".
  std::printf("mark %s frame %ld\n", s.text.c_str(), c.GetEngine().GetTime().FrameCount());
  std::fflush(stdout);
  return true;
}

bool ParseTimeScale(StepParser& p, ScriptStep& s) {
  if (!p.Count(1, 1, "timescale X")) return false;
  // Zero is allowed: drags, key holds and the focus wait count unscaled time, so they still
  // progress. The message spells out kMaxScriptTimeScale as 100, so change both together.
  if (!p.Number(0, s.number) || s.number < 0 || s.number > kMaxScriptTimeScale)
    return p.Fail("timescale '" + p.Args()[0] + "' is not a number from 0 to 100");
  return true;
}

bool RunTimeScale(ScriptContext& c, const ScriptStep& s) {
  // The scale outlasts the step; later steps run under it until something sets another.
  c.GetEngine().GetTime().SetTimeScale(s.number);
  return true;
}

bool ParseQuit(StepParser& p, ScriptStep&) { return p.Count(0, 0, "quit"); }

bool RunQuit(ScriptContext& c, const ScriptStep&) {
  // Finish sets the flag that RunInclude's loop tests, so a quit in an included file also skips
  // the rest of that file.
  c.Finish();
  return true;
}

constexpr std::array kSteps{
    StepKind{"screenshot", true, ParseScreenshot, RunScreenshot},
    StepKind{"dump-tree", true, ParseDumpTree, RunDumpTree},
    StepKind{"mark", true, ParseMark, RunMark},
    StepKind{"timescale", true, ParseTimeScale, RunTimeScale},
    StepKind{"quit", true, ParseQuit, RunQuit},
};

}  // namespace

std::span<const StepKind> OutputSteps() { return kSteps; }

}  // namespace engine
