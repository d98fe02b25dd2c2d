// Engine: the clock, the random generator, the scheduler, the scenes, the services of the other
// engine modules and one frame of the main loop. One engine exists at a time; Engine::Current()
// reaches it from code that has no component at hand (static records, stores).
#pragma once

#include "engine/async/scheduler.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/reactive/event.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

/// When a frame hook runs within the frame.
enum class FramePhase {
  Input,   ///< before Start and Update: input is turned into events
  Late,    ///< after the scheduler resumed waits: tweens, animation, audio
  Render,  ///< after scene loads: drawing
};

struct EngineConfig {
  std::uint64_t seed = 1;  ///< seed of both random generators
  /// The game's name as people read it: the window's title, the name the system shows for it.
  std::string title = {};
  /// The game's folder name: its data folder and its installed content folder are named so.
  std::string folderName = {};
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine in use; aborts with a message when there is none.
  static Engine& Current();
  static bool Exists();

  /// What the engine was made with: the seed and the game's names.
  const EngineConfig& Config() const { return config_; }
  Time& GetTime() { return time_; }
  /// The generator of the boards (the cards dealt and their order, the colours drawn). Only what
  /// draws a fixed number of times per level draws from it, so one seed deals the same boards
  /// whatever the frame rate, the build or the child's pace.
  Random& GetRandom() { return random_; }
  /// A second generator from the same seed, for what draws as time passes or as the child acts
  /// (the characters' idle animations and lines), so those draws never move the boards'.
  Random& GetCharacterRandom() { return characterRandom_; }
  Scheduler& GetScheduler() { return scheduler_; }
  SceneManager& Scenes() { return scenes_; }
  ApplicationSettings& Settings() { return settings_; }
  /// Pointer records from the backend and the automation driver, consumed by the pointer router.
  InputQueue& Input() { return input_; }

  /// Fires once per frame, after every component's Update.
  Observable<> EachFrame() const { return eachFrame_.AsObservable(); }

  /// Runs one frame that lasted `unscaledSeconds`.
  void Frame(double unscaledSeconds);

  /// Asks the main loop to stop after this frame.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  /// True once shutdown has begun (the application is quitting).
  bool IsQuitting() const { return quitting_; }
  /// Runs `fn` once when the application begins to quit, before scenes are destroyed.
  void OnQuit(std::function<void()> fn) { quitHandlers_.push_back(std::move(fn)); }
  /// Destroys every scene and frees everything; the destructor calls it too.
  void Shutdown();

  int AddFrameHook(FramePhase phase, std::function<void()> hook);
  void RemoveFrameHook(int id);

  /// Services of other modules (the prefs store, the pointer router, audio ...), one per type.
  template <class T>
  T* Service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : std::any_cast<std::shared_ptr<T>>(it->second).get();
  }
  template <class T>
  T& Provide(std::shared_ptr<T> service) {
    T& ref = *service;
    services_[std::type_index(typeid(T))] = std::move(service);
    return ref;
  }
  /// The run's one T, made from T{} on first use: state that the game shares across scenes for
  /// this run (a component's one instance, the records the menus and the map share). It lives in
  /// this engine, so every new engine, a new run of the game as in every test, starts afresh.
  template <class T>
  T& RunState() {
    if (auto* state = Service<RunStateOf<T>>()) return state->value;
    return Provide(std::make_shared<RunStateOf<T>>()).value;
  }
  template <class T>
  void Withdraw() {
    services_.erase(std::type_index(typeid(T)));
  }

  // Used by SceneObject and Component.
  bool Building() const { return buildDepth_ > 0; }
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  void Activate(Component& c);    // OnCreated (once) then OnActivated, if due
  void Deactivate(Component& c);  // OnDeactivated, if running
  void Bury(std::unique_ptr<SceneObject> object);
  void Bury(std::unique_ptr<Component> component);

 private:
  template <class T>
  struct RunStateOf {
    T value{};
  };

  void RunStarts();
  void RunUpdates();
  void RunHooks(FramePhase phase);

  EngineConfig config_;
  Time time_;
  Random random_;
  Random characterRandom_;
  ApplicationSettings settings_;
  InputQueue input_;
  Event<> eachFrame_;
  Scheduler scheduler_;
  SceneManager scenes_;
  std::unordered_map<std::type_index, std::any> services_;
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  std::vector<Component*> updates_;  // slots; null when freed
  bool updateSlotsFreed_ = false;    // a slot was freed since the last compaction
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Component>> pendingActivation_;
  int buildDepth_ = 0;
  std::vector<std::unique_ptr<SceneObject>> graveObjects_[2];
  std::vector<std::unique_ptr<Component>> graveComponents_[2];
  std::vector<std::function<void()>> quitHandlers_;
  bool quitRequested_ = false;
  bool quitting_ = false;
  bool shutDown_ = false;
  Engine* previous_ = nullptr;

  friend class Component;
};

}  // namespace engine
