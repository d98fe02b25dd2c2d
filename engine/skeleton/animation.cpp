/*
 * Poses a skeleton at a given time by writing sampled timeline values into its bones and layers.
 * KeyAt picks the segment; bone and tint values are then blended along the left key's curve, while
 * pictures switch in steps. Bone results are built from the rest pose, not the current one, so
 * repeated calls don't accumulate. Bones and layers without a timeline keep their current values.
 * Every timeline needs at least one key, sorted by time.
 */
#include "engine/skeleton/animation.h"

#include "engine/skeleton/skeleton.h"

#include <algorithm>

namespace engine {
namespace {

// Index of the last key at or before `time`, or -1 when `time` is before the first key.
template <class Key>
int KeyAt(const std::vector<Key>& keys, float time) {
  // Both searches give the last of several keys with equal times: keys at 0, 1 and 1 give index 2
  // for time 1.
  if (keys.size() < 8) {
    int i = -1;
    for (const Key& k : keys) {
      if (k.time > time) break;
      ++i;
    }
    return i;
  }
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Key& k) { return t < k.time; });
  return static_cast<int>(it - keys.begin()) - 1;
}

// Fraction of the way from key i to key i + 1 at `time`, shaped by key i's curve.
template <class Key>
float SegmentFraction(const std::vector<Key>& keys, int i, float time) {
  const Key& a = keys[static_cast<std::size_t>(i)];
  const Key& b = keys[static_cast<std::size_t>(i) + 1];
  const float span = b.time - a.time;
  // Keys at 2 and 4 with time 2.5 give 0.25 before the curve; the zero-span case avoids a division
  // by zero.
  const float t = span > 0.f ? (time - a.time) / span : 1.f;
  return a.curve.Apply(t);
}

// The two values of a bone timeline at `time`, holding the end values outside the keys.
void Sample(const std::vector<BoneKey>& keys, float time, float& x, float& y) {
  const int i = KeyAt(keys, time);
  if (i < 0) {
    x = keys.front().x;
    y = keys.front().y;
    return;
  }
  // Also catches a single-key timeline, since SegmentFraction reads key i + 1.
  if (i + 1 >= static_cast<int>(keys.size())) {
    x = keys.back().x;
    y = keys.back().y;
    return;
  }
  const float f = SegmentFraction(keys, i, time);
  const BoneKey& a = keys[static_cast<std::size_t>(i)];
  const BoneKey& b = keys[static_cast<std::size_t>(i) + 1];
  x = Lerp(a.x, b.x, f);
  y = Lerp(a.y, b.y, f);
}

Color SampleColor(const std::vector<ColorKey>& keys, float time) {
  const int i = KeyAt(keys, time);
  if (i < 0) return keys.front().color;
  if (i + 1 >= static_cast<int>(keys.size())) return keys.back().color;
  return Color::Lerp(keys[static_cast<std::size_t>(i)].color,
                     keys[static_cast<std::size_t>(i) + 1].color, SegmentFraction(keys, i, time));
}

}  // namespace

void Animation::Apply(Skeleton& skeleton, float time) const {
  const SkeletonData& data = skeleton.Data();
  auto& bones = skeleton.Bones();
  for (const BoneTimeline& tl : boneTimelines) {
    Bone& bone = bones[static_cast<std::size_t>(tl.bone)];
    const BoneData& rest = data.bones[static_cast<std::size_t>(tl.bone)];
    float x = 0.f, y = 0.f;
    Sample(tl.keys, time, x, y);
    switch (tl.property) {
      case BoneTimeline::Property::Rotate:
        bone.rotation = rest.rotation + x;
        break;
      case BoneTimeline::Property::Translate:
        bone.x = rest.x + x;
        bone.y = rest.y + y;
        break;
      case BoneTimeline::Property::Scale:
        // Scale keys are factors, so 1 leaves the rest scale alone: rest 2 with key 1.5 gives 3.
        bone.scaleX = rest.scaleX * x;
        bone.scaleY = rest.scaleY * y;
        break;
    }
  }
  auto& layers = skeleton.Layers();
  for (const LayerTintTimeline& tl : tintTimelines)
    layers[static_cast<std::size_t>(tl.layer)].color = SampleColor(tl.keys, time);
  for (const LayerPictureTimeline& tl : pictureTimelines) {
    // Before the first key KeyAt gives -1, raised to 0 here so the first picture is shown.
    const int i = std::max(KeyAt(tl.keys, time), 0);
    layers[static_cast<std::size_t>(tl.layer)].picture =
        tl.keys[static_cast<std::size_t>(i)].picture;
  }
}

// Reads just the final key of each timeline, relying on the sort order; without timelines the
// result is 0.
float Animation::LastKeyTime() const {
  float last = 0.f;
  for (const auto& tl : boneTimelines) last = std::max(last, tl.keys.back().time);
  for (const auto& tl : tintTimelines) last = std::max(last, tl.keys.back().time);
  for (const auto& tl : pictureTimelines) last = std::max(last, tl.keys.back().time);
  return last;
}

}  // namespace engine
