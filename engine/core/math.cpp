/*
 * Converts HSV to RGB, and builds and inverts 2D affine matrices.
 */
#include "engine/core/math.h"

namespace engine {

Color Color::FromHsv(float h, float s, float v, float alpha) {
  // Wraps the hue, so 1.25 and -0.75 both become 0.25.
  h = h - std::floor(h);
  const float scaled = h * 6.f;
  // Rounding can lift a tiny negative hue to exactly 1, giving 6; the remainder brings it back to
  // sector 0.
  const int sector = static_cast<int>(scaled) % 6;
  const float f = scaled - std::floor(scaled);
  const float p = v * (1.f - s);
  const float q = v * (1.f - s * f);
  const float t = v * (1.f - s * (1.f - f));
  // For h = 0.5, s = 1, v = 1: sector 3, f = 0, p = 0, q = 1, giving cyan (0, 1, 1).
  switch (sector) {
    case 0:
      return {v, t, p, alpha};
    case 1:
      return {q, v, p, alpha};
    case 2:
      return {p, v, t, alpha};
    case 3:
      return {p, q, v, alpha};
    case 4:
      return {t, p, v, alpha};
    default:
      return {v, p, q, alpha};
  }
}

Mat2D Mat2D::Trs(Vec2 t, float rotationDegrees, Vec2 s) {
  const float rad = rotationDegrees * kPi / 180.f;
  const float cs = std::cos(rad);
  const float sn = std::sin(rad);
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Mat2D Mat2D::Inverse() const {
  const float det = a * d - b * c;
  if (det == 0.f) return {0.f, 0.f, 0.f, 0.f, -tx, -ty};
  const float inv = 1.f / det;
  const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
  // The new translation is the old one sent through the inverted linear part and negated.
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace engine
