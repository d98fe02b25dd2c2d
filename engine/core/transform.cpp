/*
 * Works out position, size and world placement from the stored anchors, pivot, offsets, rotation
 * and scale. Nothing is cached here: queries walk up the parent chain, so a parent's change shows
 * at the next call. SetLocalPosition and SetSize invert the same formulas, so their result holds
 * for the parent rectangle, anchors and pivot of that moment.
 */
#include "engine/core/transform.h"

#include "engine/core/scene_object.h"

namespace engine {

Transform* Transform::Parent() const {
  SceneObject* p = owner_.Parent();
  return p ? &p->GetTransform() : nullptr;
}

Vec2 Transform::AnchorReference() const {
  const Transform* p = Parent();
  if (!p) return {};
  const Rect pr = p->LocalRect();
  // With a parent spanning x from -100 to 100, anchors 0 and 0.5 and pivot 0.5, the fraction is
  // 0.25 and the reference x is -50.
  const Vec2 a{Lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
               Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
  return pr.Min() + pr.Size().Scaled(a);
}

Vec2 Transform::LocalPosition() const { return AnchorReference() + anchored_; }

void Transform::SetLocalPosition(Vec2 p) { SceneChanges::Assign(anchored_, p - AnchorReference()); }

Mat2D Transform::LocalToWorld() const {
  const Transform* p = Parent();
  const Mat2D local = LocalMatrix();
  return p ? p->LocalToWorld() * local : local;
}

Vec2 Transform::Position() const {
  const Transform* p = Parent();
  return p ? p->ToWorldPoint(LocalPosition()) : LocalPosition();
}

void Transform::SetPosition(Vec2 world) {
  const Transform* p = Parent();
  SetLocalPosition(p ? p->ToLocalPoint(world) : world);
}

float Transform::Rotation() const {
  const Transform* p = Parent();
  return p ? p->Rotation() + rotation_ : rotation_;
}

Vec2 Transform::WorldScale() const {
  const Mat2D m = LocalToWorld();
  // Lengths carry no sign, so a mirrored axis reports a positive scale.
  return {Vec2{m.a, m.b}.Length(), Vec2{m.c, m.d}.Length()};
}

Vec2 Transform::Size() const {
  const Transform* p = Parent();
  if (!p) return sizeDelta_;
  const Vec2 ps = p->Size();
  return ps.Scaled(anchorMax_ - anchorMin_) + sizeDelta_;
}

void Transform::SetSize(Vec2 size) {
  const Transform* p = Parent();
  // Under a parent 200 wide with anchors 0 and 1, asking for 150 stores a delta of -50.
  const Vec2 stretch = p ? p->Size().Scaled(anchorMax_ - anchorMin_) : Vec2{};
  SceneChanges::Assign(sizeDelta_, size - stretch);
}

Rect Transform::LocalRect() const {
  const Vec2 s = Size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

std::array<Vec2, 4> Transform::WorldCorners() const {
  const Rect r = LocalRect();
  const Mat2D m = LocalToWorld();
  return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
          m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
}

Rect Transform::WorldRect() const { return Rect::Around(WorldCorners()); }

}  // namespace engine
