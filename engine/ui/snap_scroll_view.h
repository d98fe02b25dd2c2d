// SnapScrollView: a horizontal scroll view whose pages are the children of a content object.
//
// The view lays its pages out side by side, one page width apart (the view's own width unless
// set), and keeps one page centred. A swipe past a fraction of the page width moves one page
// in that direction; a shorter one springs back. The snap runs on unscaled time, so it works
// while the game is paused. Give the view a hit-test target (a transparent Image) to catch
// swipes that start between the pages' own controls; presses on controls still reach them, and
// a swipe that starts on a button scrolls instead of clicking.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/event.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class SnapScrollView : public Component,
                       public DragStartReceiver,
                       public DragMoveReceiver,
                       public DragFinishReceiver {
 public:
  /// The object whose children are the pages.
  Ref<SceneObject> content;
  /// Distance between pages in the view's units; 0 takes the view's width. Default 0.
  float pageWidth = 0.f;
  /// Part of a page width a swipe must cover to change the page. Default 0.15.
  float swipeFraction = 0.15f;
  /// Seconds (unscaled) the snap takes to settle, roughly. Default 0.25.
  float snapSeconds = 0.25f;

  int PageCount() const;
  /// Index of the page shown (or being snapped to), 0 when there are no pages.
  int CurrentPage() const { return current_; }
  /// Shows page `i` (clamped to the pages there are), sliding there unless `instant`.
  void GoToPage(int i, bool instant = false);
  /// Raised with the new index whenever the current page changes.
  const Event<int>& OnPageChanged() const { return onPageChanged_; }

  void OnDragStart(const PointerInfo& e) override;
  void OnDragMove(const PointerInfo& e) override;
  void OnDragFinish(const PointerInfo& e) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  float Width() const;
  float LocalX(Vec2 screen) const;
  void Layout();

  Event<int> onPageChanged_;
  int current_ = 0;
  float offset_ = 0.f;  // content's anchored x
  bool dragging_ = false;
  float dragStartOffset_ = 0.f;
  float dragStartX_ = 0.f;
};

}  // namespace engine
