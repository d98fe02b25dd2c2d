// SceneManager: scenes registered by name with a builder, loaded asynchronously in single mode.
#pragma once

#include "engine/async/async_op.h"
#include "engine/core/scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Progress of one load request.
struct SceneLoadOperation {
  std::string sceneName;
  bool isDone = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  /// Gets ready, before a scene is built, what its first frame needs (its pictures decoded in
  /// the background, Texture::DecodeAhead), so the frame that builds it waits for less.
  using Preparer = std::function<void()>;
  /// Name of the scene that holds objects kept across loads.
  static constexpr const char* kPersistentSceneName = "KeptAcrossSceneLoads";

  SceneManager();
  ~SceneManager();

  void Register(std::string name, Builder builder, Preparer prepare = {});
  bool IsRegistered(const std::string& name) const { return builders_.count(name) > 0; }
  std::vector<std::string> RegisteredNames() const;
  /// Runs the preparer the scene was registered with; nothing for a scene without one (or a name
  /// that is not registered). A switch that knows its next scene some time ahead (behind a
  /// curtain) calls it as the switch starts.
  void Prepare(const std::string& name) const;

  /// Requests a single-mode load: at the end of this frame every loaded scene is destroyed (but
  /// objects kept across loads) and the new scene is built. Throws std::invalid_argument for a
  /// name that is not registered.
  std::shared_ptr<SceneLoadOperation> RequestSceneLoad(const std::string& name);
  /// RequestSceneLoad and wait until the engine reports the load done.
  AsyncOp<> LoadScene(std::string name);

  /// The active scene (null before the first load).
  Scene* ActiveScene() const { return active_.get(); }
  std::string ActiveSceneName() const { return active_ ? active_->Name() : std::string(); }
  Scene& PersistentScene() { return *persistent_; }

  /// First component of type T in the loaded scenes (active scene first).
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    if (active_)
      if (T* t = active_->FindComponent<T>(includeInactive)) return t;
    return persistent_->FindComponent<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    if (active_) out = active_->FindComponents<T>(includeInactive);
    for (T* t : persistent_->FindComponents<T>(includeInactive)) out.push_back(t);
    return out;
  }
  /// Object at a path in the active scene, then in the persistent scene.
  SceneObject* Find(std::string_view path) const;

  /// While held, requested loads wait (the old scene runs on) and happen at the end of the first
  /// frame after the hold is released. The browser build holds a game scene's load until its
  /// content has arrived.
  void SetLoadsHeld(bool held) { loadsHeld_ = held; }
  /// The scene the newest pending load will build; empty when none is pending.
  std::string PendingSceneName() const {
    return pending_.empty() ? std::string() : pending_.back()->sceneName;
  }

  // Engine side.
  bool HasPendingLoad() const { return !pending_.empty(); }
  /// Performs the newest pending load; returns true when a scene was loaded.
  bool ProcessPendingLoad();
  /// Destroys every scene, persistent objects included (shutdown).
  void UnloadAll();
  /// Frees scenes unloaded before the previous call (their objects may still be referenced by
  /// code that runs in the frame after the unload).
  void FreeRetired();

 private:
  std::map<std::string, Builder> builders_;
  std::map<std::string, Preparer> preparers_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
  bool loadsHeld_ = false;
  std::vector<std::unique_ptr<Scene>> retired_[2];
};

}  // namespace engine
