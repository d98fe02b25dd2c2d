// AnimationRef: names one animation of a skeleton, with its duration. An empty name means
// "no animation"; code that receives an empty reference skips the step that would play it.
#pragma once

#include "engine/skeleton/skeleton_data.h"

#include <string>

namespace engine {

struct AnimationRef {
  std::string name;
  float duration = 0.f;  ///< seconds

  AnimationRef() = default;
  AnimationRef(std::string animationName, float seconds)
      : name(std::move(animationName)), duration(seconds) {}

  bool Empty() const { return name.empty(); }
  explicit operator bool() const { return !Empty(); }

  /// The reference to `animationName` of `data`, with its duration; empty when the skeleton has
  /// no such animation (or there is no skeleton).
  static AnimationRef Of(const SkeletonData* data, const std::string& animationName) {
    if (!data) return {};
    const Animation* a = data->FindAnimation(animationName);
    return a ? AnimationRef(a->name, a->duration) : AnimationRef();
  }
  friend bool operator==(const AnimationRef&, const AnimationRef&) = default;
};

}  // namespace engine
