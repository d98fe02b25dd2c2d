/*
 * Scrolls a row of pages by moving their content object sideways. The state shared by all steps is
 * offset_, the content's x, which rests at minus the current page times the page width. A drag
 * writes offset_ directly, while Update eases it back towards the resting place whenever no drag
 * is running. Layout then applies it and puts the pages in their places.
 */
#include "engine/ui/snap_scroll_view.h"

#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

int SnapScrollView::PageCount() const {
  const SceneObject* c = content.Get();
  return c ? static_cast<int>(c->ChildCount()) : 0;
}

float SnapScrollView::Width() const {
  return pageWidth > 0.f ? pageWidth : GetTransform().Size().x;
}

float SnapScrollView::LocalX(Vec2 screen) const { return GetTransform().ToLocalPoint(screen).x; }

void SnapScrollView::GoToPage(int i, bool instant) {
  const int n = PageCount();
  const int target = n == 0 ? 0 : std::clamp(i, 0, n - 1);
  if (instant) offset_ = -static_cast<float>(target) * Width();
  if (target != current_) {
    current_ = target;
    onPageChanged_.Emit(current_);
  }
  Layout();
}

void SnapScrollView::Start() {
  if (const SceneObject* c = content.Get()) offset_ = c->GetTransform().AnchoredPosition().x;
  GoToPage(current_, true);
}

void SnapScrollView::Layout() {
  SceneObject* c = content.Get();
  if (!c) return;
  const float w = Width();
  for (std::size_t i = 0; i < c->ChildCount(); ++i) {
    Transform& t = c->Child(i)->GetTransform();
    t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.SetAnchoredPosition({static_cast<float>(i) * w, t.AnchoredPosition().y});
  }
  Transform& ct = c->GetTransform();
  ct.SetAnchoredPosition({offset_, ct.AnchoredPosition().y});
}

void SnapScrollView::Update() {
  if (!dragging_) {
    const float target = -static_cast<float>(current_) * Width();
    const float dt = static_cast<float>(GetEngine().GetTime().UnscaledDeltaTime());
    // Exponential approach: about 98 % of the way after snapSeconds; under reduced motion the
    // page cuts to its place.
    const bool cut = snapSeconds <= 0.f || GetEngine().Settings().ReducedMotion();
    // Using the elapsed time in the exponent makes the speed independent of the frame rate. At
    // 1/60 s and 0.25 s, k is about 0.23, so a snap of 800 units covers some 187 in its first
    // frame.
    const float k = cut ? 1.f : 1.f - std::exp(-4.f * dt / snapSeconds);
    offset_ += (target - offset_) * k;
    // The approach alone would never quite arrive, so the last half unit is jumped.
    if (std::fabs(target - offset_) < 0.5f) offset_ = target;
  }
  Layout();
}

void SnapScrollView::OnDragStart(const PointerInfo& e) {
  dragging_ = true;
  // Starting from the offset as it stands lets a drag catch the content in the middle of a snap
  // without a jump.
  dragStartOffset_ = offset_;
  dragStartX_ = LocalX(e.pressPosition);
  OnDragMove(e);
}

void SnapScrollView::OnDragMove(const PointerInfo& e) {
  if (!dragging_) return;
  const float w = Width();
  const float n = static_cast<float>(std::max(PageCount(), 1));
  float o = dragStartOffset_ + (LocalX(e.position) - dragStartX_);
  // Past either end the content follows the finger at a third of the speed.
  const float minO = -(n - 1.f) * w, maxO = 0.f;
  // With three pages of 800 the free range is -1600 to 0, so a raw 90 becomes 30 and -1690 becomes
  // -1630.
  if (o > maxO) o = maxO + (o - maxO) / 3.f;
  if (o < minO) o = minO + (o - minO) / 3.f;
  offset_ = o;
  Layout();
}

void SnapScrollView::OnDragFinish(const PointerInfo& e) {
  if (!dragging_) return;
  OnDragMove(e);
  dragging_ = false;
  // Measured from the current page's resting place: on page 1 with a width of 800, an offset of
  // -1000 gives -200, past the 120 needed, so page 2 follows. GoToPage clamps at the ends, and
  // Update slides the content home in every case.
  const float moved = offset_ + static_cast<float>(current_) * Width();
  const float needed = swipeFraction * Width();
  if (moved <= -needed) {
    GoToPage(current_ + 1);
  } else if (moved >= needed) {
    GoToPage(current_ - 1);
  }
}

}  // namespace engine
