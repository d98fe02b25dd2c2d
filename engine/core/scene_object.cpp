/*
 * Keeps the object tree and the lifecycle of its components in step. A parent, or the scene for a
 * root, owns its children, while the links back up are raw pointers. Flag changes, moves and
 * attachments check whether the object and its ancestors are active and then have the engine
 * activate or deactivate components. Destruction runs the callbacks first, then takes the object
 * out of its owner's list and hands it to the engine.
 */
#include "engine/core/scene_object.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_changes.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

SceneObject::SceneObject(std::string name, Scene* scene)
    : name_(std::move(name)), scene_(scene), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInTree() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeFlag_) return false;
  return !destroyed_;
}

void SceneObject::SetActiveFlag(bool active) {
  if (activeFlag_ == active || destroyed_) return;
  SceneChanges::Note();
  // Under an inactive parent only the flag changes; the components follow when ActivateComponents
  // later walks down from an ancestor.
  const bool parentActive = !parent_ || parent_->ActiveInTree();
  activeFlag_ = active;
  if (!parentActive) return;
  if (active) {
    ActivateComponents();
  } else {
    // Flip back while disabling so that OnDeactivated sees the old hierarchy, as it does elsewhere.
    activeFlag_ = true;
    // DeactivateComponents returns at once when the flag is off, so the flag can be cleared for
    // good only after this call.
    DeactivateComponents();
    activeFlag_ = false;
  }
}

void SceneObject::ActivateComponents() {
  if (!activeFlag_ || destroyed_) return;
  Engine& e = Engine::Current();
  // Copy: OnCreated may add components or children.
  std::vector<Component*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) {
    // Checked anew for each component, because an earlier callback may have switched this object
    // off or destroyed another component in the copied list.
    if (!c->destroyed_ && activeFlag_ && ActiveInTree()) e.Activate(*c);
  }
  std::vector<SceneObject*> kids;
  for (auto& ch : children_) kids.push_back(ch.get());
  for (SceneObject* ch : kids) {
    if (ActiveInTree()) ch->ActivateComponents();
  }
}

void SceneObject::DeactivateComponents() {
  if (!activeFlag_) return;
  Engine& e = Engine::Current();
  std::vector<SceneObject*> kids;
  for (auto& ch : children_) kids.push_back(ch.get());
  // Children go first, the reverse of activation, so a parent's components are still active while
  // its descendants switch off.
  for (SceneObject* ch : kids) ch->DeactivateComponents();
  std::vector<Component*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) e.Deactivate(*c);
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view seg = path.substr(0, slash);
    const SceneObject* next = nullptr;
    // The first child of that name not yet destroyed is taken, with no going back: with two
    // children named Board, "Board/Slot_1" is searched for in the first only.
    for (const auto& ch : cur->children_) {
      if (!ch->destroyed_ && ch->name_ == seg) {
        next = ch.get();
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

int SceneObject::ChildIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void SceneObject::SetChildIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const int from = ChildIndex();
  if (from < 0) return;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == from) return;
  SceneChanges::Note();
  // The index is the final position, counted after removal: moving A to 2 in A B C D leaves B C D,
  // then gives B C A D.
  auto self = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(self));
}

SceneObject& SceneObject::CreateChild(std::string name) {
  auto child = std::make_unique<SceneObject>(std::move(name), scene_);
  child->parent_ = this;
  SceneObject& ref = *child;
  children_.push_back(std::move(child));
  SceneChanges::Note();
  return ref;
}

// The caller becomes the sole owner; dropping the result frees the object. parent_ and scene_
// choose the list to search, so a caller changes them only afterwards.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      auto self = std::move(*it);
      list.erase(it);
      SceneChanges::Note();
      return self;
    }
  }
  return nullptr;
}

void SceneObject::SetScene(Scene* scene) {
  scene_ = scene;
  for (auto& ch : children_) ch->SetScene(scene);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_ || destroyed_) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this)
      throw std::invalid_argument("SetParent: an object cannot become its own descendant");
  // Read before detaching, because the world values and the activity depend on the old parents.
  const Vec2 worldPos = transform_.Position();
  const float worldRot = transform_.Rotation();
  const Vec2 worldScale = transform_.WorldScale();
  const bool wasActive = ActiveInTree();

  auto self = DetachFromParent();
  parent_ = parent;
  if (parent) {
    if (parent->scene_ != scene_) SetScene(parent->scene_);
    parent->children_.push_back(std::move(self));
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  if (keepWorld) {
    const float parentRot = parent ? parent->transform_.Rotation() : 0.f;
    const Vec2 parentScale = parent ? parent->transform_.WorldScale() : Vec2{1.f, 1.f};
    transform_.SetLocalRotation(worldRot - parentRot);
    // A world scale of 2 under a parent scale of 4 gives a local 0.5. A parent scale of 0 cannot
    // be divided by, so the world scale is used as the local one.
    transform_.SetLocalScale({parentScale.x != 0.f ? worldScale.x / parentScale.x : worldScale.x,
                              parentScale.y != 0.f ? worldScale.y / parentScale.y : worldScale.y});
    transform_.SetPosition(worldPos);
  }
  const bool isActive = ActiveInTree();
  // Callbacks run only when the move changes the activity; an object active before and after gets
  // neither.
  if (wasActive && !isActive) {
    DeactivateComponents();
  } else if (!wasActive && isActive) {
    ActivateComponents();
  }
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  SceneChanges::Note();
  // Comes last, so OnCreated can already reach its object and find the component there.
  if (ActiveInTree()) Engine::Current().Activate(ref);
}

void SceneObject::DestroyTree() {
  if (destroyed_) return;
  Engine& e = Engine::Current();
  // Must come before destroyed_ is set, which turns ActiveInTree false and would skip this step.
  if (ActiveInTree()) DeactivateComponents();
  destroyed_ = true;
  std::vector<SceneObject*> kids;
  for (auto& ch : children_) kids.push_back(ch.get());
  for (SceneObject* ch : kids) ch->DestroyTree();
  for (auto& c : components_) {
    if (!c->destroyed_) TearDown(e, *c);
  }
  MarkDead();
}

void SceneObject::TearDown(Engine& engine, Component& c) {
  engine.Deactivate(c);
  // Set before OnDestroyed, so Get no longer returns this component and destroying it again from
  // the callback does nothing.
  c.destroyed_ = true;
  if (c.awoken_) c.OnDestroyed();
  c.StopAllRoutines();
  c.subscriptions_.Dispose();
  c.MarkDead();
  c.destroySource_.Cancel();
}

void SceneObject::Destroy(SceneObject* object) {
  if (!object || object->destroyed_) return;
  object->DestroyTree();
  // Ownership passes to the engine instead of ending here, as callers further up the stack may
  // still be using the object.
  if (auto owned = object->DetachFromParent()) Engine::Current().Bury(std::move(owned));
}

void SceneObject::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  Engine& e = Engine::Current();
  TearDown(e, *c);
  auto& list = c->object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      auto owned = std::move(*it);
      list.erase(it);
      SceneChanges::Note();
      e.Bury(std::move(owned));
      // The erase has invalidated the iterator, so the loop must stop here.
      break;
    }
  }
}

void SceneObject::KeepAcrossSceneLoads() {
  if (parent_) throw std::logic_error("KeepAcrossSceneLoads works on root objects only: " + Path());
  Scene& persistent = Engine::Current().Scenes().PersistentScene();
  if (scene_ == &persistent) return;
  // A root is looked up in scene_->roots_, so it has to be detached before SetScene points it at
  // the persistent scene.
  auto self = DetachFromParent();
  SetScene(&persistent);
  persistent.roots_.push_back(std::move(self));
  SceneChanges::Note();
}

}  // namespace engine
