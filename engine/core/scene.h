// Scene: a named set of root objects, built by a registered builder.
#pragma once

#include "engine/core/scene_object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  /// Creates an active root object.
  SceneObject& CreateObject(std::string name);
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
  /// The object at a path from the root ("Canvas/Board/Slot_1"), or null.
  SceneObject* Find(std::string_view path) const;

  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (const auto& r : roots_)
      if (T* t = r->FindInSubtree<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& r : roots_)
      for (T* t : r->FindAllInSubtree<T>(includeInactive)) out.push_back(t);
    return out;
  }

  /// Destroys every root object.
  void DestroyAll();

 private:
  friend class SceneObject;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
