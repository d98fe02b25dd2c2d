// The shape of one keyframe segment: linear, stepped or a cubic bezier timing curve.
#pragma once

namespace engine {

struct Curve {
  enum class Type { Linear, Stepped, Bezier };
  Type type = Type::Linear;
  /// Control points of the bezier on [0, 1] x [0, 1], as in CSS timing functions.
  float cx1 = 0.f, cy1 = 0.f, cx2 = 1.f, cy2 = 1.f;

  static Curve Linear() { return {}; }
  static Curve Stepped() { return {Type::Stepped}; }
  static Curve Bezier(float x1, float y1, float x2, float y2) {
    return {Type::Bezier, x1, y1, x2, y2};
  }

  /// Maps progress `t` in [0, 1] through the segment to the fraction of the value change.
  float Apply(float t) const;
};

}  // namespace engine
