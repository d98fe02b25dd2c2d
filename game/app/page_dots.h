// PageDots: a row of dots under something with pages, one dot per page; the shown page's dot is
// bigger and brighter, so a child sees that there are more pages and where it is (no numbers).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/sprite.h"

namespace game {

class PageDots : public engine::Component {
 public:
  /// Reference pixels between dot centres and a dot's size; the shown page's dot grows by
  /// kShownGrowth.
  static constexpr float kSpacing = 60.f;
  static constexpr float kSize = 34.f;
  static constexpr float kShownGrowth = 1.35f;
  static constexpr engine::Color kShown{1.f, 0.72f, 0.15f, 1.f};
  static constexpr engine::Color kOther{0.75f, 0.7f, 0.62f, 1.f};

  /// Template value: the dot's picture (tinted with kShown or kOther).
  void SetDot(engine::SpritePtr dot) { dot_ = std::move(dot); }

  /// `count` dots centred on this object, dot `shown` marked; no dots for a single page or none.
  void Show(int count, int shown);
  int Count() const { return count_; }

 private:
  engine::SpritePtr dot_;
  int count_ = 0;
};

}  // namespace game
