// One named animation of a skeleton: keyframed timelines of bone and layer properties.
#pragma once

#include "engine/core/math.h"
#include "engine/skeleton/curve.h"

#include <string>
#include <vector>

namespace engine {

class Skeleton;

/// A key of a bone timeline. `curve` shapes the segment from this key to the next one.
struct BoneKey {
  float time = 0.f;
  float x = 0.f;  ///< rotate: degrees; translate: offset x; scale: factor x
  float y = 0.f;  ///< translate: offset y; scale: factor y; unused for rotate
  Curve curve;
};

struct BoneTimeline {
  enum class Property { Rotate, Translate, Scale };
  int bone = 0;
  Property property = Property::Rotate;
  std::vector<BoneKey> keys;  ///< sorted by time, never empty
};

struct ColorKey {
  float time = 0.f;
  Color color;
  Curve curve;
};

struct LayerTintTimeline {
  int layer = 0;
  std::vector<ColorKey> keys;
};

struct PictureKey {
  float time = 0.f;
  int picture = -1;  ///< index into the layer's pictures; -1 hides the layer
};

struct LayerPictureTimeline {
  int layer = 0;
  std::vector<PictureKey> keys;
};

class Animation {
 public:
  std::string name;
  float duration = 0.f;  ///< seconds
  std::vector<BoneTimeline> boneTimelines;
  std::vector<LayerTintTimeline> tintTimelines;
  std::vector<LayerPictureTimeline> pictureTimelines;

  /// Sets every property this animation keys to its value at `time` (seconds, clamped to the
  /// keys). Properties it does not key are left as they are, so applying animations in order
  /// lets a later one override an earlier one property by property.
  void Apply(Skeleton& skeleton, float time) const;
  /// Time of the last key of any timeline.
  float LastKeyTime() const;
};

}  // namespace engine
