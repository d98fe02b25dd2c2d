// Template: a prepared object hierarchy that is created under a parent at run time.
#pragma once

#include "engine/core/scene_object.h"

#include <functional>
#include <string>

namespace engine {

/// Builds a hierarchy. The factory fills `root`, already created under the parent and named after
/// the template. OnCreated and OnActivated of the new components run after the factory returns, so
/// components may find each other in OnCreated. T is the component the template is known by.
template <class T = SceneObject>
class Template {
 public:
  using Factory = std::function<void(SceneObject& root)>;
  Template() = default;
  Template(std::string name, Factory factory)
      : name_(std::move(name)), factory_(std::move(factory)) {}

  explicit operator bool() const { return static_cast<bool>(factory_); }
  const std::string& Name() const { return name_; }

  /// Creates the hierarchy under `parent` and returns its T (null if the root has none).
  T* CreateUnder(SceneObject& parent) const;

 private:
  std::string name_;
  Factory factory_;
};

/// Runs `body` as one construction batch: OnCreated/OnActivated of components created inside run
/// after it, in creation order. Batches nest; the outermost one activates.
void BuildBatch(const std::function<void()>& body);

template <class T>
T* Template<T>::CreateUnder(SceneObject& parent) const {
  SceneObject* root = nullptr;
  BuildBatch([&] {
    root = &parent.CreateChild(name_);
    if (factory_) factory_(*root);
  });
  if constexpr (std::is_same_v<T, SceneObject>) {
    return root;
  } else {
    return root->Get<T>();
  }
}

}  // namespace engine
