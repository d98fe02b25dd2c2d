// Singleton<T>: the base of the process-wide service components. Each service T derives from
// Singleton<T>; T::Instance() hands out its one instance, finding an active T in the loaded
// scenes or creating the object "<T> (Singleton)" that survives scene loads.
//
// Once the application quits, or once any component of type T is destroyed, T is shutting down
// for good: Instance() logs "[Singleton] Instance '<T>' already destroyed. Returning null." and
// returns null. An instance found in a scene is not kept across loads; it dies with its scene.
//
// The records are per type and belong to the engine that is running: a new engine (a new run
// of the game, as in tests) starts from "no instance yet".
#pragma once

#include "engine/async/cancel.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

namespace game {

namespace detail {
/// The plain class name of a mangled type name: no namespaces, no template arguments.
std::string PlainTypeName(const char* mangled);
/// A number that names the running engine; a new engine gets a new number.
std::uint64_t EngineRunId(engine::Engine& engine);
}  // namespace detail

template <class T>
class Singleton : public engine::Component {
 public:
  /// The instance, or null (with the warning) once T is shutting down.
  static T* Instance() {
    engine::Engine& e = engine::Engine::Current();
    SyncWithEngine(e);
    if (m_ShuttingDown || e.IsQuitting()) {
      m_ShuttingDown = true;
      engine::Log::Warning("[Singleton] Instance '" + TypeName() +
                           "' already destroyed. Returning null.");
      return nullptr;
    }
    std::lock_guard lock(Lock());
    if (!m_Instance) m_Instance = e.Scenes().template FindComponent<T>();
    if (!m_Instance) {
      engine::SceneManager& scenes = e.Scenes();
      engine::Scene& scene =
          scenes.ActiveScene() ? *scenes.ActiveScene() : scenes.PersistentScene();
      engine::SceneObject& object = scene.CreateObject(TypeName() + " (Singleton)");
      // Moved to the surviving objects first, so the component's creation code already sees
      // its object where it will stay.
      object.KeepAcrossSceneLoads();
      m_Instance = &object.Add<T>();
    }
    return m_Instance.Get();
  }

  /// The plain class name of T ("AnalyticService").
  static std::string TypeName() { return detail::PlainTypeName(typeid(T).name()); }

 protected:
  Singleton() {
    // The records belong to the run this T lives in, so that its end is not forgotten when the
    // run's first Instance() comes later.
    if (engine::Engine::Exists()) SyncWithEngine(engine::Engine::Current());
    // Any T destroyed, found, created or stray, ends the type's service for good.
    destroyed_ = DestroyToken().Register([] { m_ShuttingDown = true; });
  }

 private:
  static void SyncWithEngine(engine::Engine& e) {
    const std::uint64_t run = detail::EngineRunId(e);
    if (run == m_Run) return;
    m_Run = run;
    m_ShuttingDown = false;
    m_Instance.Reset();
    e.OnQuit([run] {
      if (m_Run == run) m_ShuttingDown = true;
    });
  }
  // Reentrant: T's own creation code may ask for Instance() again.
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }

  static inline bool m_ShuttingDown = false;
  static inline engine::Ref<T> m_Instance;
  static inline std::uint64_t m_Run = 0;

  engine::CancelRegistration destroyed_;
};

}  // namespace game
