// Which boxes of the screen a frame must draw again, given the frame before.
#include "engine/backend/frame_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::CompareFrames;
using engine::FrameChanges;
using engine::PixelBox;
using engine::QuadMark;

constexpr int kW = 1000, kH = 600;

QuadMark Mark(std::uint64_t look, PixelBox box) { return {look, box}; }

// Every box in `inside` lies within one of `boxes`.
bool Covered(const std::vector<PixelBox>& boxes, const std::vector<PixelBox>& inside) {
  for (const PixelBox& b : inside) {
    bool found = false;
    // The part of `b` within `c` equals `b` only when `c` holds all of it. One box has to do so
    // alone; being covered by several together does not count.
    for (const PixelBox& c : boxes) found = found || c.Within(b) == b;
    if (!found) return false;
  }
  return true;
}

// Compares each pair once, with j starting after i. Without overlaps, the sum of the areas is the
// number of pixels drawn again, which the area check relies on.
bool Disjoint(const std::vector<PixelBox>& boxes) {
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      if (boxes[i].Overlaps(boxes[j])) return false;
  return true;
}

// Two frames as lists of quads in drawing order, and what comparing them must give. A quad is
// known by its look and its box; a new look in the same box counts as a change.
struct Case {
  std::string name;
  std::vector<QuadMark> before, after;
  bool everything;
  std::size_t boxes;                 // how many boxes (when not everything)
  std::vector<PixelBox> mustRedraw;  // each inside one of them
};

class FrameChangesTest : public ::testing::TestWithParam<Case> {};

TEST_P(FrameChangesTest, RedrawsWhatChangedAndNothingElse) {
  const Case& c = GetParam();
  const FrameChanges changes = CompareFrames(c.before, c.after, kW, kH);
  EXPECT_EQ(changes.everything, c.everything);
  // When all is drawn again the boxes are not looked at, so such rows leave their count at 0 and
  // the list empty.
  if (c.everything) return;
  EXPECT_EQ(changes.boxes.size(), c.boxes);
  EXPECT_TRUE(Covered(changes.boxes, c.mustRedraw));
  EXPECT_TRUE(Disjoint(changes.boxes));
  long long area = 0;
  for (const PixelBox& b : changes.boxes) area += b.Area();
  // Partial redraws may cover at most 60 % of the screen: 360000 of its 600000 pixels.
  EXPECT_LE(area, 0.6 * kW * kH);
}

const PixelBox kScreen{0, 0, kW, kH};
// Boxes are left, top, right, bottom. kCard and kMoved overlap from x 110 to 200, so one box from
// 100 to 210 holds both in 11000 pixels, against 20000 for the two apart. kFar touches neither.
const PixelBox kCard{100, 100, 200, 200}, kMoved{110, 100, 210, 200}, kFar{800, 400, 900, 500};

// A background and twelve small quads, in two rows of six. Looks run from `look` to `look` + 11,
// so Scattered(100) and Scattered(200) share only the background.
std::vector<QuadMark> Scattered(std::uint64_t look) {
  std::vector<QuadMark> marks{Mark(1, kScreen)};
  for (int i = 0; i < 12; ++i) {
    // For example, i = 7 is the second quad of the second row: x = 160, y = 300.
    const int x = (i % 6) * 160, y = (i / 6) * 300;
    marks.push_back(Mark(look + i, {x, y, x + 20, y + 20}));
  }
  return marks;
}

std::vector<PixelBox> ScatteredBoxes() {
  std::vector<PixelBox> boxes;
  for (const QuadMark& m : Scattered(0)) boxes.push_back(m.box);
  // The first mark is the background, which stays the same between the two frames and so need not
  // be drawn again.
  boxes.erase(boxes.begin());
  return boxes;
}

// Dropping one of two identical quads still redraws its box, since the number of copies matters.
// Quads that merely trade places keep their looks and boxes, yet overlapping ones then cover each
// other differently, so that row expects a full redraw. The scattered row has twelve changes and
// must end with exactly kMaxChangedBoxes boxes, which together still hold each changed place.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameChangesTest,
    ::testing::Values(Case{"NothingChanged",
                           {Mark(1, kScreen), Mark(2, kCard)},
                           {Mark(1, kScreen), Mark(2, kCard)},
                           false,
                           0,
                           {}},
                      Case{"ACardMovedOldAndNewPlaceAsOne",
                           {Mark(1, kScreen), Mark(2, kCard)},
                           {Mark(1, kScreen), Mark(3, kMoved)},
                           false,
                           1,
                           {kCard, kMoved}},
                      Case{"TwoChangesFarApartStayTwoBoxes",
                           {Mark(1, kScreen), Mark(2, kCard), Mark(4, kFar)},
                           {Mark(1, kScreen), Mark(3, kMoved), Mark(5, kFar)},
                           false,
                           2,
                           {kCard, kMoved, kFar}},
                      Case{"ACardThatCameAndOneThatWent",
                           {Mark(1, kScreen), Mark(2, kCard)},
                           {Mark(1, kScreen), Mark(4, kFar)},
                           false,
                           2,
                           {kCard, kFar}},
                      Case{"AQuadOffTheScreenChangesNothing",
                           {Mark(1, kScreen), Mark(2, {})},
                           {Mark(1, kScreen), Mark(3, {})},
                           false,
                           0,
                           {}},
                      Case{"ACopyOfAQuadThatStaysIsDrawnWhereItWas",
                           {Mark(1, kScreen), Mark(2, kCard), Mark(2, kCard)},
                           {Mark(1, kScreen), Mark(2, kCard)},
                           false,
                           1,
                           {kCard}},
                      Case{"ManyScatteredChangesBecomeAFewBoxes", Scattered(100), Scattered(200),
                           false, engine::kMaxChangedBoxes, ScatteredBoxes()},
                      Case{"TheBackgroundChanged",
                           {Mark(1, kScreen), Mark(2, kCard)},
                           {Mark(9, kScreen), Mark(2, kCard)},
                           true,
                           0,
                           {}},
                      Case{"QuadsThatStayedSwappedPlaces",
                           {Mark(1, kScreen), Mark(2, kCard), Mark(3, kMoved)},
                           {Mark(1, kScreen), Mark(3, kMoved), Mark(2, kCard)},
                           true,
                           0,
                           {}}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

}  // namespace
