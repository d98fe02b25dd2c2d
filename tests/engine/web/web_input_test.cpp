/*
 * Feeds a WebInput with the pointer events of a browser page and compares the engine records it
 * appends. Translate gives pointers small ids of its own, turns y over so that it counts from the
 * bottom, and drops events that belong to no held pointer. It remembers which pointers are down,
 * so the result of an event depends on those before it.
 */
#include "engine/backend/web/web_input.h"

#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::PointerEvent;
using engine::WebInput;
using In = WebInput::Phase;
using Out = PointerEvent::Phase;
using Device = PointerEvent::Device;

// The translated y is this height minus the page's y, so 80 from the top becomes 1000.
constexpr int kHeight = 1080;

// One pointer event of the page: browser id, finger or mouse, phase, canvas pixels from the top.
struct PageEvent {
  int browserId;
  bool touch;
  In phase;
  float x, y;
};

// One record the engine should get; y counts from the bottom.
struct Record {
  int pointerId;
  Out phase;
  Device device;
  float x, y;
};

// The two lists may differ in length: an event that is dropped has no record, and a case with no
// records expects all its events to be dropped.
struct Case {
  std::string name;
  std::vector<PageEvent> page;
  std::vector<Record> engine;
};

class WebInputCases : public ::testing::TestWithParam<Case> {};

// One WebInput takes all events of a case and the records pile up in one list, so order is checked
// too. The length is asserted first because the loop indexes both lists.
TEST_P(WebInputCases, TranslatesThePagesPointerEvents) {
  WebInput input;
  input.SetHeight(kHeight);
  std::vector<PointerEvent> out;
  for (const PageEvent& e : GetParam().page)
    input.Translate(e.browserId, e.touch, e.phase, e.x, e.y, out);
  const std::vector<Record>& want = GetParam().engine;
  ASSERT_EQ(out.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    EXPECT_EQ(out[i].pointerId, want[i].pointerId);
    EXPECT_EQ(out[i].phase, want[i].phase);
    EXPECT_EQ(out[i].device, want[i].device);
    EXPECT_FLOAT_EQ(out[i].position.x, want[i].x);
    EXPECT_FLOAT_EQ(out[i].position.y, want[i].y);
  }
}

// The mouse is pointer 0 and fingers take the lowest free id from 1 up: browser ids 5 and 6 become
// 1 and 2, and after 5 is lifted, 7 becomes 1. A mouse and a finger with equal browser ids are
// told apart by kind. A mouse that moves without a press gives nothing, nor does the release of an
// unknown finger. A second press of a held pointer is dropped, so one release still ends it.
INSTANTIATE_TEST_SUITE_P(
    Pointers, WebInputCases,
    ::testing::Values(
        Case{"MouseIsPointerZeroWithYFlipped",
             {{1, false, In::Down, 10, 0},
              {1, false, In::Move, 20, 80},
              {1, false, In::Up, 30, 1080}},
             {{0, Out::Down, Device::Mouse, 10, 1080},
              {0, Out::Move, Device::Mouse, 20, 1000},
              {0, Out::Up, Device::Mouse, 30, 0}}},
        Case{"HoverMovesAndStrayReleasesAreDropped",
             {{1, false, In::Move, 5, 5}, {9, true, In::Up, 5, 5}, {9, true, In::Cancel, 5, 5}},
             {}},
        Case{"EveryFingerGetsItsOwnSmallIdWhateverTheBrowsersId",
             {{57, true, In::Down, 100, 100},
              {58, true, In::Down, 200, 100},
              {58, true, In::Move, 210, 100},
              {57, true, In::Up, 100, 100}},
             {{1, Out::Down, Device::Touch, 100, 980},
              {2, Out::Down, Device::Touch, 200, 980},
              {2, Out::Move, Device::Touch, 210, 980},
              {1, Out::Up, Device::Touch, 100, 980}}},
        Case{"AFreedIdIsReusedByTheNextFinger",
             {{5, true, In::Down, 0, 0},
              {6, true, In::Down, 0, 0},
              {5, true, In::Up, 0, 0},
              {7, true, In::Down, 0, 0}},
             {{1, Out::Down, Device::Touch, 0, 1080},
              {2, Out::Down, Device::Touch, 0, 1080},
              {1, Out::Up, Device::Touch, 0, 1080},
              {1, Out::Down, Device::Touch, 0, 1080}}},
        Case{"MouseAndFingerWithTheSameBrowserIdStayApart",
             {{1, false, In::Down, 0, 0}, {1, true, In::Down, 50, 0}, {1, false, In::Up, 0, 0}},
             {{0, Out::Down, Device::Mouse, 0, 1080},
              {1, Out::Down, Device::Touch, 50, 1080},
              {0, Out::Up, Device::Mouse, 0, 1080}}},
        Case{"ASecondPressOfAHeldPointerIsNoNewPointer",
             {{1, false, In::Down, 0, 0}, {1, false, In::Down, 9, 9}, {1, false, In::Up, 0, 0}},
             {{0, Out::Down, Device::Mouse, 0, 1080}, {0, Out::Up, Device::Mouse, 0, 1080}}},
        Case{"ACancelledFingerEndsAsCancel",
             {{3, true, In::Down, 0, 0}, {3, true, In::Cancel, 4, 0}},
             {{1, Out::Down, Device::Touch, 0, 1080}, {1, Out::Cancel, Device::Touch, 4, 1080}}}),
    testing_support::NameMember());

// A hidden page may never report the releases, so the held pointers have to be ended from here.
TEST(WebInput, HidingThePageCancelsEveryHeldPointerAtItsLastPosition) {
  WebInput input;
  input.SetHeight(kHeight);
  std::vector<PointerEvent> out;
  input.Translate(1, false, In::Down, 10, 10, out);
  input.Translate(4, true, In::Down, 20, 20, out);
  input.Translate(4, true, In::Move, 30, 40, out);
  // Removes the records of the presses and the move, so that only the cancels are counted.
  out.clear();
  // The mouse comes first, then the finger. The finger's position is that of its move, (30, 40),
  // and not of its press; turned over, y is 1080 - 40 = 1040.
  input.CancelAll(out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].pointerId, 0);
  EXPECT_EQ(out[0].phase, Out::Cancel);
  EXPECT_EQ(out[1].pointerId, 1);
  EXPECT_EQ(out[1].phase, Out::Cancel);
  EXPECT_FLOAT_EQ(out[1].position.x, 30);
  EXPECT_FLOAT_EQ(out[1].position.y, 1040);
  EXPECT_EQ(input.PointersDown(), 0);
  out.clear();
  // The cancel has made browser id 4 unknown, so a late move counts as a hover and is dropped.
  input.Translate(4, true, In::Move, 50, 50, out);  // the finger's release never came
  EXPECT_TRUE(out.empty());
}

}  // namespace
