// Position, rotation, scale and rectangle of a scene object.
//
// Every transform carries rectangle data (size, anchors, pivot). The local position of an object
// is its pivot's place in the parent's space:
//   localPosition = parentRect.min + parentRect.size * lerp(anchorMin, anchorMax, pivot)
//                   + anchoredPosition
// and its size is parentRect.size * (anchorMax - anchorMin) + sizeDelta. An object without a
// parent has a parent rectangle of zero size at the origin. The anchored position is the stored
// value, so a child follows its anchors when the parent's rectangle changes.
#pragma once

#include "engine/core/math.h"
#include "engine/core/scene_changes.h"

#include <array>

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Owner() const { return owner_; }
  Transform* Parent() const;

  // Local space.
  Vec2 LocalPosition() const;
  void SetLocalPosition(Vec2 p);
  /// Degrees, counter-clockwise.
  float LocalRotation() const { return rotation_; }
  void SetLocalRotation(float degrees) { SceneChanges::Assign(rotation_, degrees); }
  Vec2 LocalScale() const { return scale_; }
  void SetLocalScale(Vec2 s) { SceneChanges::Assign(scale_, s); }
  void SetLocalScale(float s) { SceneChanges::Assign(scale_, Vec2{s, s}); }

  // World space (for a canvas: screen pixels, origin bottom-left, y up).
  Vec2 Position() const;
  void SetPosition(Vec2 world);
  float Rotation() const;
  /// Scale along the object's own axes in world space (ignores skew).
  Vec2 WorldScale() const;

  Mat2D LocalMatrix() const { return Mat2D::Trs(LocalPosition(), rotation_, scale_); }
  Mat2D LocalToWorld() const;
  Mat2D WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec2 ToWorldPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
  Vec2 ToLocalPoint(Vec2 world) const { return WorldToLocal().Apply(world); }

  // Rectangle data.
  Vec2 AnchoredPosition() const { return anchored_; }
  void SetAnchoredPosition(Vec2 p) { SceneChanges::Assign(anchored_, p); }
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 s) { SceneChanges::Assign(sizeDelta_, s); }
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchors(Vec2 min, Vec2 max) {
    SceneChanges::Assign(anchorMin_, min);
    SceneChanges::Assign(anchorMax_, max);
  }
  void SetAnchorMin(Vec2 v) { SceneChanges::Assign(anchorMin_, v); }
  void SetAnchorMax(Vec2 v) { SceneChanges::Assign(anchorMax_, v); }
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 p) { SceneChanges::Assign(pivot_, p); }
  /// Size of the rectangle (anchors applied).
  Vec2 Size() const;
  /// Sets the size along both axes, keeping the anchors (adjusts sizeDelta).
  void SetSize(Vec2 size);
  /// The rectangle in local space: its minimum corner is -pivot * size.
  Rect LocalRect() const;
  /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> WorldCorners() const;
  /// Axis-aligned world bounds of the rectangle.
  Rect WorldRect() const;

 private:
  Vec2 AnchorReference() const;

  SceneObject& owner_;
  Vec2 anchored_{};
  float rotation_ = 0.f;
  Vec2 scale_{1.f, 1.f};
  Vec2 sizeDelta_{100.f, 100.f};
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
