// Paths that name scene objects from the scene root: names joined by '/', where a segment may
// be '*' (any name) and NAME[k] or *[k] keeps only the k-th match (from 0) at that level.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;
class SceneObject;

struct ObjectPath {
  struct Segment {
    std::string name;          ///< "*" matches any name
    std::optional<int> index;  ///< keep only this match
  };
  std::vector<Segment> segments;
  std::string text;  ///< as written

  /// Parses `text`; on failure returns nothing and sets `error`.
  static std::optional<ObjectPath> Parse(const std::string& text, std::string& error);

  /// Every object the path names, in hierarchy order (active scene, then objects kept across
  /// loads). Inactive objects count; destroyed ones do not.
  std::vector<SceneObject*> Resolve(Engine& engine) const;
  /// The first of them, or null.
  SceneObject* Find(Engine& engine) const;
};

}  // namespace engine
