/*
 * Drives a scroll view of three pages by swipes, taps and direct page calls. CurrentPage changes
 * as soon as the swipe is released, while the content takes further frames to reach its resting
 * place, so tests let a second pass before they read its position.
 */
#include "engine/ui/snap_scroll_view.h"

#include "tests/common/ui_fixture.h"

#include "engine/ui/button.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

// The view is 800 wide and the pages 600. Content is assigned before the first Step, so the view
// has its pages by the time a test begins.
class SnapScrollViewTest : public ui_test::UiTest {
 protected:
  SnapScrollViewTest() {
    auto& viewImage = AddImage("View", {960, 540}, {800, 400});
    viewImage.SetColor(engine::Color::Clear());
    engine::SceneObject& content = viewImage.Object().CreateChild("Content");
    for (int i = 0; i < 3; ++i) {
      auto& page = AddImage("Page", {0, 0}, {600, 300}, &content);
      buttons_.push_back(&page.Object().Add<engine::Button>());
    }
    view_ = &viewImage.Object().Add<engine::SnapScrollView>();
    view_->content = &content;
    content_ = &content;
    Step();
  }

  // Each page shifts the content by the view's width, not the page's: 0, then -800.
  float ContentX() { return content_->GetTransform().AnchoredPosition().x; }

  engine::SnapScrollView* view_ = nullptr;
  engine::SceneObject* content_ = nullptr;
  std::vector<engine::Button*> buttons_;
};

TEST_F(SnapScrollViewTest, SwipeChangesPageAndShortSwipeSpringsBack) {
  EXPECT_EQ(view_->PageCount(), 3);
  int changes = 0;
  auto s = view_->OnPageChanged().Subscribe([&](const int&) { ++changes; });
  DragPointer({1100, 540}, {700, 540});  // starts on a page's button
  EXPECT_EQ(view_->CurrentPage(), 1);
  StepSeconds(1.0);
  EXPECT_NEAR(ContentX(), -800.f, 1e-3f);
  DragPointer({960, 540}, {1030, 540});  // 70 of 800: not enough
  EXPECT_EQ(view_->CurrentPage(), 1);
  StepSeconds(1.0);
  EXPECT_NEAR(ContentX(), -800.f, 1e-3f);
  // The first swipe reaches page 2. The second has nowhere to go and must raise no event, so the
  // count stays at 2.
  DragPointer({960, 540}, {300, 540});
  DragPointer({960, 540}, {300, 540});  // already on the last page
  EXPECT_EQ(view_->CurrentPage(), 2);
  EXPECT_EQ(changes, 2);
}

// A shift of 3 pixels is still a tap. Page numbers out of range go to the nearest end: -4 to 0, 10
// to 2. With true the content is in place without a frame.
TEST_F(SnapScrollViewTest, TapOnAPageStillClicksAndGoToPageClamps) {
  int clicks = 0;
  auto s = buttons_[0]->OnClick().Subscribe([&] { ++clicks; });
  Down({960, 540});
  Up({963, 540});
  Step();
  EXPECT_EQ(clicks, 1);
  DragPointer({1100, 540}, {700, 540});
  EXPECT_EQ(clicks, 1) << "a swipe is not a click";
  view_->GoToPage(-4, true);
  EXPECT_EQ(view_->CurrentPage(), 0);
  EXPECT_NEAR(ContentX(), 0.f, 1e-3f);
  view_->GoToPage(10);
  EXPECT_EQ(view_->CurrentPage(), 2);
}

}  // namespace
