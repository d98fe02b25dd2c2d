// Small value types shared by the whole engine: 2D vectors, colours, rectangles and 2D affine
// matrices. Screen and canvas space have x to the right and y up.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;

/// Linear interpolation; t is not clamped.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr float ClampToUnit(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
/// The nearest whole number, halves away from zero: std::lround for a value within long's range
/// (and under 2^52), without the library call (pixel loops round a few of these per row).
constexpr long RoundHalfAway(double v) {
  const auto whole = static_cast<long>(v);  // towards zero
  const double rest = v - static_cast<double>(whole);
  return whole + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0);
}

struct Vec2 {
  float x = 0.f;
  float y = 0.f;

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;

  /// Component-wise product.
  constexpr Vec2 Scaled(Vec2 o) const { return {x * o.x, y * o.y}; }
  float Length() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return {engine::Lerp(a.x, b.x, t), engine::Lerp(a.y, b.y, t)};
  }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

/// Linear RGBA colour, each channel in [0, 1]; multiplies a picture when used as a tint.
struct Color {
  float r = 1.f;
  float g = 1.f;
  float b = 1.f;
  float a = 1.f;

  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
  static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
  static constexpr Color Clear() { return {1.f, 1.f, 1.f, 0.f}; }
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {engine::Lerp(a.r, b.r, t), engine::Lerp(a.g, b.g, t), engine::Lerp(a.b, b.b, t),
            engine::Lerp(a.a, b.a, t)};
  }
  /// Colour from hue, saturation and value, each in [0, 1].
  static Color FromHsv(float h, float s, float v, float alpha = 1.f);
};

/// Axis-aligned rectangle: (x, y) is the minimum corner.
struct Rect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;

  constexpr bool operator==(const Rect&) const = default;
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Size() const { return {width, height}; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }

  /// The smallest rectangle holding the four points (a turned rectangle's corners).
  static constexpr Rect Around(std::span<const Vec2, 4> points) {
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Vec2& v : points) {
      x0 = std::min(x0, v.x);
      x1 = std::max(x1, v.x);
      y0 = std::min(y0, v.y);
      y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

/// 2D affine transform: maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct Mat2D {
  float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

  /// Translation, then rotation (degrees, counter-clockwise), then scale, as one matrix T*R*S.
  static Mat2D Trs(Vec2 t, float rotationDegrees, Vec2 s);
  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// Applies the linear part only (for directions and sizes).
  constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  constexpr Mat2D operator*(const Mat2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Mat2D Inverse() const;
  constexpr bool operator==(const Mat2D&) const = default;
};

}  // namespace engine
