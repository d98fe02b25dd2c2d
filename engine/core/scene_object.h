// SceneObject: a named node of a scene with an active flag, children, a transform and components.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class Engine;

class SceneObject : public Lifetime {
 public:
  SceneObject(std::string name, Scene* scene);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Scene* GetScene() const { return scene_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  /// The object's own active flag.
  bool ActiveFlag() const { return activeFlag_; }
  /// Active itself and every parent active.
  bool ActiveInTree() const;
  void SetActiveFlag(bool active);

  SceneObject* Parent() const { return parent_; }
  /// Children in order; the vector may change while components run, so copy before iterating
  /// when the loop body can create or destroy objects.
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(std::size_t i) const { return children_.at(i).get(); }
  /// The child at a relative path ("Board/Slot_1"), or null.
  SceneObject* Find(std::string_view path) const;
  /// Path from the scene root, names joined by '/'.
  std::string Path() const;
  /// Index among the parent's children (or the scene's roots).
  int ChildIndex() const;
  void SetChildIndex(int index);

  /// Creates a child object (active).
  SceneObject& CreateChild(std::string name);
  /// Moves this object under `parent` (null: to the root of its scene). With `keepWorld`, the
  /// world position, rotation and scale stay as they were.
  void SetParent(SceneObject* parent, bool keepWorld = true);

  /// Adds a component; OnCreated and OnActivated run now if the object is active (and no scene or
  /// template is being built), else when it first becomes active.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }

  /// First component of type T on this object (including disabled ones), or null.
  template <class T>
  T* Get() const {
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// First T on this object or its descendants, depth first; inactive objects only if asked.
  template <class T>
  T* FindInSubtree(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInTree()) return nullptr;
    if (T* t = Get<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->FindInSubtree<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAllInSubtree(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// First T on this object or its parents; inactive objects only if asked.
  template <class T>
  T* FindUpward(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (!includeInactive && !o->ActiveInTree()) continue;
      if (T* t = o->Get<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// Destroys the object, its children and their components now (see Component).
  static void Destroy(SceneObject* object);
  /// Destroys one component.
  static void Destroy(Component* component);
  /// Keeps this root object (and its children) alive across scene loads.
  void KeepAcrossSceneLoads();

 private:
  friend class Scene;
  friend class Engine;
  friend class Component;

  void Attach(std::unique_ptr<Component> c);
  void ActivateComponents();    // runs OnCreated/OnActivated where due in this subtree
  void DeactivateComponents();  // runs OnDeactivated in this subtree
  void DestroyTree();
  /// Runs a component's teardown, in the order component.h states.
  static void TearDown(Engine& engine, Component& c);
  void SetScene(Scene* scene);
  std::unique_ptr<SceneObject> DetachFromParent();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInTree()) return;
    for (T* t : GetAll<T>()) out.push_back(t);
    for (const auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  Scene* scene_;
  SceneObject* parent_ = nullptr;
  bool activeFlag_ = true;
  bool destroyed_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::Get() const {
  return object_->Get<T>();
}

}  // namespace engine
