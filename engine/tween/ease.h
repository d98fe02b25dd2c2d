// Easing functions: pure float(float) on [0, 1] with f(0) = 0 and f(1) = 1.
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  OutBounce,
};

/// The ease of a tween that sets none: starts fast and settles gently, the most natural default
/// for things a child watches move.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for linear progress t (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

}  // namespace engine
