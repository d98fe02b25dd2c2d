/*
 * Creates, looks up and destroys a scene's root objects; a lookup matches the first path segment
 * here and leaves the rest to SceneObject::Find.
 */
#include "engine/core/scene.h"

#include "engine/core/scene_changes.h"

namespace engine {

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name) {
  roots_.push_back(std::make_unique<SceneObject>(std::move(name), this));
  SceneChanges::Note();
  return *roots_.back();
}

SceneObject* Scene::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->Alive() && r->Name() == first) {
      if (slash == std::string_view::npos) return r.get();
      // Several roots may share a name, so a miss below one goes on to the next.
      if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

void Scene::DestroyAll() {
  while (!roots_.empty()) SceneObject::Destroy(roots_.back().get());
}

}  // namespace engine
