// Weak handles to scene objects and components.
#pragma once

#include <memory>
#include <type_traits>

namespace engine {

/// Shared liveness flag of one scene object or component. Turned off when the target is
/// destroyed; the memory of the target may be freed later, but a dead block never turns alive.
struct LifeBlock {
  bool alive = true;
};

/// Base of everything a Ref<T> can point at.
class Lifetime {
 public:
  Lifetime() : life_(std::make_shared<LifeBlock>()) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  virtual ~Lifetime() { life_->alive = false; }

  /// False once destroyed (even though the memory may still exist until the end of the frame).
  bool Alive() const { return life_->alive; }
  const std::shared_ptr<LifeBlock>& LifeBlockPtr() const { return life_; }

 protected:
  void MarkDead() { life_->alive = false; }

 private:
  std::shared_ptr<LifeBlock> life_;
};

/// Weak handle: cheap to copy, false when default-made, and false forever once its target is
/// destroyed. The one way to hold another object or component.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: implicit null, like a pointer
  Ref(T* target) {        // NOLINT: implicit from a live pointer
    if (target) {
      ptr_ = target;
      life_ = static_cast<const Lifetime*>(target)->LifeBlockPtr();
    }
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : Ref(other.Get()) {}  // NOLINT: upcast

  /// The target, or nullptr once it is destroyed.
  T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  /// Downcast; null when the target is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeBlock> life_;
};

}  // namespace engine
