/*
 * Rebuilds the whole row on each call instead of updating dots in place, so every child of this
 * object is removed, whoever added it.
 */
#include "game/app/page_dots.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace game {

void PageDots::Show(int count, int shown) {
  // Destroying an object takes it out of its parent at once.
  while (Object().ChildCount() > 0)
    engine::SceneObject::Destroy(Object().Child(Object().ChildCount() - 1));
  count_ = count > 1 ? count : 0;
  for (int i = 0; i < count_; ++i) {
    engine::SceneObject& dot = Object().CreateChild("Dot");
    auto& image = dot.Add<engine::Image>();
    image.SetSprite(dot_);
    image.SetColor(i == shown ? kShown : kOther);
    image.SetHitTestable(false);
    auto& t = dot.GetTransform();
    t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    const float size = kSize * (i == shown ? kShownGrowth : 1.f);
    t.SetSize({size, size});
    // Offsets are measured from the middle of the row: three dots sit at -60, 0 and 60, two at -30
    // and 30.
    t.SetAnchoredPosition(
        {(static_cast<float>(i) - static_cast<float>(count_ - 1) * 0.5f) * kSpacing, 0.f});
  }
}

}  // namespace game
