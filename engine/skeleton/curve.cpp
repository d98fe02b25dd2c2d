#include "engine/skeleton/curve.h"

#include <cmath>

namespace engine {
namespace {

// One coordinate of a cubic bezier from (0, 0) to (1, 1) with control points p1, p2.
float BezierAt(float p1, float p2, float s) {
  const float u = 1.f - s;
  return 3.f * u * u * s * p1 + 3.f * u * s * s * p2 + s * s * s;
}

float BezierSlope(float p1, float p2, float s) {
  const float u = 1.f - s;
  return 3.f * u * u * p1 + 6.f * u * s * (p2 - p1) + 3.f * s * s * (1.f - p2);
}

}  // namespace

float Curve::Apply(float t) const {
  if (t <= 0.f) return 0.f;
  if (type == Type::Stepped) return t >= 1.f ? 1.f : 0.f;
  if (t >= 1.f) return 1.f;
  if (type == Type::Linear) return t;
  // Find the curve parameter whose x is t: Newton steps, with bisection when the slope is flat
  // or a step leaves the bracket. x(s) is monotonic because the control x values are in [0, 1].
  float lo = 0.f, hi = 1.f, s = t;
  for (int i = 0; i < 8; ++i) {
    const float x = BezierAt(cx1, cx2, s) - t;
    if (std::fabs(x) < 1e-5f) return BezierAt(cy1, cy2, s);
    if (x < 0.f)
      lo = s;
    else
      hi = s;
    const float d = BezierSlope(cx1, cx2, s);
    float next = d > 1e-6f ? s - x / d : 0.5f * (lo + hi);
    if (next <= lo || next >= hi) next = 0.5f * (lo + hi);
    s = next;
  }
  for (int i = 0; i < 20 && hi - lo > 1e-6f; ++i) {
    s = 0.5f * (lo + hi);
    if (BezierAt(cx1, cx2, s) < t)
      lo = s;
    else
      hi = s;
  }
  return BezierAt(cy1, cy2, 0.5f * (lo + hi));
}

}  // namespace engine
