/*
 * Maps scene names to builders and swaps the active scene for a requested one. RequestSceneLoad
 * only queues an operation; ProcessPendingLoad later destroys the old scene's objects, builds the
 * new scene and sets isDone, which ends the wait in LoadScene. The persistent scene is kept apart
 * and a load leaves it alone.
 */
#include "engine/core/scene_manager.h"

#include "engine/async/awaitables.h"
#include "engine/core/engine.h"
#include "engine/core/scene_changes.h"
#include "engine/core/template.h"

#include <stdexcept>

namespace engine {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>(kPersistentSceneName)) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, Builder builder, Preparer prepare) {
  // Copies the name, since the next line moves it away. Registering again without a preparer
  // clears the earlier one.
  preparers_[name] = std::move(prepare);
  builders_[std::move(name)] = std::move(builder);
}

void SceneManager::Prepare(const std::string& name) const {
  if (auto it = preparers_.find(name); it != preparers_.end() && it->second) it->second();
}

std::vector<std::string> SceneManager::RegisteredNames() const {
  std::vector<std::string> out;
  for (const auto& [name, b] : builders_) out.push_back(name);
  return out;
}

std::shared_ptr<SceneLoadOperation> SceneManager::RequestSceneLoad(const std::string& name) {
  if (!IsRegistered(name)) {
    throw std::invalid_argument("Scene '" + name +
                                "' cannot be loaded: no scene of that name is registered");
  }
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName = name;
  pending_.push_back(op);
  return op;
}

AsyncOp<> SceneManager::LoadScene(std::string name) {
  auto op = RequestSceneLoad(name);
  // Named: g++ 12 destroys reference-bound temporaries of a co_await operand twice.
  auto loaded = WaitUntil([op] { return op->isDone; });
  co_await loaded;
}

SceneObject* SceneManager::Find(std::string_view path) const {
  if (active_)
    if (SceneObject* o = active_->Find(path)) return o;
  return persistent_->Find(path);
}

bool SceneManager::ProcessPendingLoad() {
  if (pending_.empty() || loadsHeld_) return false;
  // Single mode: only the newest request wins; earlier ones complete with it.
  std::vector<std::shared_ptr<SceneLoadOperation>> requests;
  // Emptied first, so a request made by a teardown callback or the builder waits for a later call.
  // With A then B queued, B is built and both are marked done.
  requests.swap(pending_);
  const std::string name = requests.back()->sceneName;
  if (active_) active_->DestroyAll();
  auto scene = std::make_unique<Scene>(name);
  Scene* raw = scene.get();
  // Kept although emptied, because its destroyed objects still point to it.
  if (active_) retired_[1].push_back(std::move(active_));
  active_ = std::move(scene);
  SceneChanges::Note();
  Engine::Current().GetTime().ResetLevelTime();
  BuildBatch([&] { builders_.at(name)(*raw); });
  for (auto& r : requests) r->isDone = true;
  return true;
}

void SceneManager::FreeRetired() {
  // A scene retired into slot 1 moves to slot 0 on the next call and is freed on the one after.
  retired_[0].clear();
  retired_[0].swap(retired_[1]);
}

void SceneManager::UnloadAll() {
  pending_.clear();
  if (active_) active_->DestroyAll();
  persistent_->DestroyAll();
}

}  // namespace engine
