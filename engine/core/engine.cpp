/*
 * Drives each frame in a fixed order and keeps the lists through which components get their calls.
 * Activate gives a component an update slot and, until it has started, an entry in the pending
 * starts; RunStarts and RunUpdates read those lists each frame, and Deactivate empties the slot.
 * While a build is open, activation is put off until the outermost EndBuild. Destroyed objects and
 * components pass through two grave lists before their memory is freed.
 */
#include "engine/core/engine.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_changes.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

namespace engine {
namespace {
Engine* g_engine = nullptr;

std::string DescribeError(std::exception_ptr e) {
  // An exception_ptr gives no access to its error, so it is rethrown here to reach the message.
  try {
    std::rethrow_exception(std::move(e));
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown error";
  }
}
}  // namespace

// The characters' generator starts from the same seed with the golden ratio's bits flipped in,
// so the two sequences are unrelated and both are fixed by the one seed.
Engine::Engine(EngineConfig config)
    : config_(config),
      random_(config.seed),
      characterRandom_(config.seed ^ 0x9e3779b97f4a7c15ull),
      previous_(g_engine) {
  g_engine = this;
  scheduler_.SetUnhandledErrorHandler([](std::exception_ptr e) {
    Log::Error("Unhandled error in an asynchronous operation: " + DescribeError(std::move(e)));
  });
}

Engine::~Engine() {
  Shutdown();
  g_engine = previous_;
}

Engine& Engine::Current() {
  if (!g_engine) {
    std::fputs("engine: Engine::Current() called with no engine alive\n", stderr);
    std::abort();
  }
  return *g_engine;
}

bool Engine::Exists() { return g_engine != nullptr; }

void Engine::Shutdown() {
  if (shutDown_) return;
  quitting_ = true;
  for (auto& fn : quitHandlers_) fn();
  quitHandlers_.clear();
  scenes_.UnloadAll();
  scheduler_.DestroyAll();
  for (auto& g : graveComponents_) g.clear();
  for (auto& g : graveObjects_) g.clear();
  scenes_.FreeRetired();
  scenes_.FreeRetired();
  // Services go after the scenes and graves, so components torn down above can still look them up.
  services_.clear();
  Log::DeliverWaiting();
  shutDown_ = true;
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  const int id = nextHookId_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void Engine::RemoveFrameHook(int id) {
  for (auto& h : hooks_)
    if (h.id == id) h.fn = nullptr;
}

void Engine::RunHooks(FramePhase phase) {
  std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
  // Hooks added by a running hook lie past this count and wait for a later pass.
  const std::size_t n = hooks_.size();
  for (std::size_t i = 0; i < n && i < hooks_.size(); ++i) {
    if (hooks_[i].phase == phase && hooks_[i].fn) {
      auto fn = hooks_[i].fn;  // a hook may remove itself
      fn();
    }
  }
}

void Engine::Frame(double unscaledSeconds) {
  Log::DeliverWaiting();  // what the background threads logged since the last frame
  time_.Advance(unscaledSeconds);
  scheduler_.BeginFrame(time_.FrameCount());
  RunHooks(FramePhase::Input);
  RunStarts();
  RunUpdates();
  eachFrame_.Emit();
  scheduler_.Tick(time_.DeltaTime(), time_.UnscaledDeltaTime());
  RunHooks(FramePhase::Late);
  if (scenes_.HasPendingLoad()) {
    try {
      scenes_.ProcessPendingLoad();
    } catch (const std::exception& e) {
      Log::Error(std::string("Scene load failed: ") + e.what());
    }
  }
  RunHooks(FramePhase::Render);
  scheduler_.DestroyStopped();
  // Memory of what was destroyed during the previous frame is freed now; what was destroyed in
  // this frame lives one frame longer, for waits that resume with its cancellation next frame.
  graveComponents_[0].clear();
  graveComponents_[0].swap(graveComponents_[1]);
  graveObjects_[0].clear();
  graveObjects_[0].swap(graveObjects_[1]);
  scenes_.FreeRetired();
}

void Engine::RunStarts() {
  std::vector<Ref<Component>> starts;
  // Swapped out because Start may activate other components; those join the fresh list and start
  // next frame.
  starts.swap(pendingStarts_);
  for (auto& r : starts) {
    Component* c = r.Get();
    if (!c || c->started_ || !c->running_) {
      if (c && !c->started_) pendingStarts_.push_back(r);  // disabled before Start: keep
      continue;
    }
    c->started_ = true;
    c->Start();
  }
  // Keep only those still waiting to run.
  std::erase_if(pendingStarts_, [](const Ref<Component>& r) { return !r || r->started_; });
}

void Engine::RunUpdates() {
  // Components activated during the loop are appended past n and get no Update this frame; freed
  // slots turn null, so indices hold.
  const std::size_t n = updates_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updates_[i];
    if (c && c->running_ && c->started_) c->Update();
  }
  // Compact the slots, when any was freed.
  if (!updateSlotsFreed_) return;
  updateSlotsFreed_ = false;
  // Slots {A, null, B} become {A, B}: B moves from slot 2 to 1, and its updateSlot_ must follow
  // for Deactivate to find it.
  std::size_t w = 0;
  for (std::size_t i = 0; i < updates_.size(); ++i) {
    if (Component* c = updates_[i]) {
      c->updateSlot_ = static_cast<int>(w);
      updates_[w++] = c;
    }
  }
  updates_.resize(w);
}

void Engine::EndBuild() {
  if (--buildDepth_ > 0) return;
  std::vector<Ref<Component>> pending;
  pending.swap(pendingActivation_);
  for (auto& r : pending) {
    Component* c = r.Get();
    if (c && c->object_->ActiveInTree()) Activate(*c);
  }
}

void Engine::Activate(Component& c) {
  if (c.destroyed_ || c.running_) return;
  if (Building()) {
    pendingActivation_.emplace_back(&c);
    return;
  }
  if (!c.awoken_) {
    c.awoken_ = true;
    c.OnCreated();
    // OnCreated may have destroyed the component or deactivated its object.
    if (c.destroyed_ || !c.object_->ActiveInTree()) return;
  }
  if (!c.enabled_ || c.running_) return;
  c.running_ = true;
  SceneChanges::Note();
  // The slot is taken before OnActivated, so a component that disables itself there is removed
  // properly.
  c.updateSlot_ = static_cast<int>(updates_.size());
  updates_.push_back(&c);
  if (!c.started_) pendingStarts_.emplace_back(&c);
  c.OnActivated();
}

void Engine::Deactivate(Component& c) {
  if (!c.running_) return;
  // Cleared before the callbacks, so a nested call returns at once and OnDeactivated runs once.
  c.running_ = false;
  SceneChanges::Note();
  if (c.updateSlot_ >= 0 && c.updateSlot_ < static_cast<int>(updates_.size()) &&
      updates_[c.updateSlot_] == &c) {
    updates_[c.updateSlot_] = nullptr;
    updateSlotsFreed_ = true;
  }
  c.updateSlot_ = -1;
  c.StopAllRoutines();
  c.OnDeactivated();
}

void Engine::Bury(std::unique_ptr<SceneObject> object) {
  // Buried in frame 5, it moves to list 0 at that frame's end and is freed at the end of frame 6.
  graveObjects_[1].push_back(std::move(object));
}

void Engine::Bury(std::unique_ptr<Component> component) {
  graveComponents_[1].push_back(std::move(component));
}

void BuildBatch(const std::function<void()>& body) {
  Engine& e = Engine::Current();
  e.BeginBuild();
  try {
    body();
  } catch (...) {
    // Keeps the build depth balanced; otherwise every later activation would stay pending.
    e.EndBuild();
    throw;
  }
  e.EndBuild();
}

}  // namespace engine
