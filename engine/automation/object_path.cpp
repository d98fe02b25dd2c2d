/*
 * Parses slash-separated object paths and walks the scene hierarchy with them. Parse splits the
 * text into segments, each a name with an optional index, and rejects malformed ones with a
 * message. Resolve matches the first segment against scene roots, then replaces the current set
 * with its matching children for each further segment, stopping early when nothing is left.
 */
#include "engine/automation/object_path.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

#include <charconv>

namespace engine {

std::optional<ObjectPath> ObjectPath::Parse(const std::string& text, std::string& error) {
  ObjectPath p;
  p.text = text;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = text.find('/', start);
    std::string seg =
        text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Segment s;
    if (!seg.empty() && seg.back() == ']') {
      // The last bracket counts, so "A[1][2]" is the name "A[1]" with index 2.
      const std::size_t open = seg.rfind('[');
      if (open == std::string::npos) {
        error = "bad path '" + text + "': ']' without '['";
        return std::nullopt;
      }
      const std::string digits = seg.substr(open + 1, seg.size() - open - 2);
      int k = -1;
      const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), k);
      // The whole text must be consumed: "2x" leaves a rest, "-1" parses but is negative, and a
      // number too large for int sets an error code.
      if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() ||
          k < 0) {
        error = "bad path '" + text + "': index '" + digits + "' is not a whole number";
        return std::nullopt;
      }
      s.index = k;
      seg = seg.substr(0, open);
    }
    // Catches an empty path, a leading, trailing or doubled slash, and a bare "[2]", which needs
    // "*" before it.
    if (seg.empty()) {
      error = "bad path '" + text + "': empty name";
      return std::nullopt;
    }
    s.name = seg;
    p.segments.push_back(std::move(s));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return p;
}

namespace {
// The index counts over the whole level, not per parent: with two parents of two matching children
// each, index 2 is the second parent's first child. An index past the end leaves no match.
void Filter(const ObjectPath::Segment& s, std::vector<SceneObject*>& matches) {
  if (!s.index) return;
  const auto k = static_cast<std::size_t>(*s.index);
  if (k >= matches.size()) {
    matches.clear();
  } else {
    SceneObject* keep = matches[k];
    matches.assign(1, keep);
  }
}
}  // namespace

std::vector<SceneObject*> ObjectPath::Resolve(Engine& engine) const {
  std::vector<SceneObject*> current;
  if (segments.empty()) return current;
  auto matches = [](const Segment& s, const SceneObject& o) {
    return o.Alive() && (s.name == "*" || o.Name() == s.name);
  };
  std::vector<const Scene*> scenes;
  if (Scene* a = engine.Scenes().ActiveScene()) scenes.push_back(a);
  // Root matches from both scenes share one list, so an index on the first segment runs on from
  // the active scene into this one.
  scenes.push_back(&engine.Scenes().PersistentScene());
  for (const Scene* sc : scenes)
    for (const auto& r : sc->Roots())
      if (matches(segments[0], *r)) current.push_back(r.get());
  Filter(segments[0], current);
  for (std::size_t i = 1; i < segments.size() && !current.empty(); ++i) {
    std::vector<SceneObject*> next;
    for (SceneObject* o : current)
      for (const auto& ch : o->Children())
        if (matches(segments[i], *ch)) next.push_back(ch.get());
    Filter(segments[i], next);
    current.swap(next);
  }
  return current;
}

SceneObject* ObjectPath::Find(Engine& engine) const {
  const auto all = Resolve(engine);
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine
