// Runs the frame-by-frame table of pointer_behavior.h, plus the short sequences under it.
#include "engine/ui/pointer_behavior.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::PointerAction;
using engine::PointerEvent;
using engine::PointerPresses;
using engine::PointerSample;
using Phase = PointerEvent::Phase;

// Targets are plain numbers. A and B must differ from None, or a press on nothing would pass for a
// press on one of them.
constexpr int A = 0;
constexpr int B = 1;
constexpr int None = engine::kNoPointerTarget;

// One input sample and the text Describe should give for the actions it causes, in order. A dash
// stands for no action.
struct Row {
  int pointerId;
  Phase phase;
  float x, y;
  int under;  // both press and drag target
  std::string actions;
};

// Indexes kNames by the action's kind, so the names must keep the enum's order. A target other
// than A is written as B, so it suits only tests that use these two targets.
std::string Describe(const std::vector<PointerAction>& actions) {
  std::string out;
  for (const auto& a : actions) {
    static const char* kNames[] = {"Down", "Up", "Click", "BeginDrag", "Drag", "EndDrag"};
    if (!out.empty()) out += ", ";
    out += kNames[static_cast<int>(a.kind)];
    out += a.target == A ? " A" : " B";
  }
  return out.empty() ? "-" : out;
}

// Rows run in order against one shared state, so what a row should give depends on the rows before
// it. The last row of a case has to leave no pointer pressed. The name becomes the gtest name and
// so holds only letters.
struct Case {
  const char* name;
  std::vector<Row> rows;
};

class PointerBehaviorTable : public ::testing::TestWithParam<Case> {};

// The state lives through the whole case, while the action list is new for each row, so a row is
// compared with its own actions alone. Rows are counted from 1 in the failure message.
TEST_P(PointerBehaviorTable, ActionsPerRecord) {
  PointerPresses state;
  int i = 1;
  for (const Row& r : GetParam().rows) {
    PointerSample s;
    s.pointerId = r.pointerId;
    s.phase = r.phase;
    s.position = {r.x, r.y};
    s.pressTarget = r.under;
    s.dragTarget = r.under;
    // In the first case a move of 5 pixels gives nothing and one of 12 gives BeginDrag and Drag
    // together, both measured from the press.
    s.dragThreshold = 10.f;
    std::vector<PointerAction> out;
    engine::StepPointer(state, s, out);
    EXPECT_EQ(Describe(out), r.actions) << "row " << i;
    ++i;
  }
  EXPECT_TRUE(state.empty()) << "every case ends with every press released";
}

// A release away from the last position gives a final Drag before Up, and EndDrag comes after Up.
// A press that has dragged gives no Click; neither does one released over another target or
// cancelled. When two fingers hold one piece, the first to press owns the drag: the other may move
// 200 pixels and gives only its Down and Up, plus a Click if it is released over the piece. A
// second Down with the same id closes the old press with Up before it opens the new one.
INSTANTIATE_TEST_SUITE_P(
    Rows, PointerBehaviorTable,
    ::testing::Values(
        Case{"TwoFingersDragTwoPieces",
             {{0, Phase::Down, 100, 100, A, "Down A"},
              {0, Phase::Move, 105, 100, A, "-"},
              {0, Phase::Move, 112, 100, A, "BeginDrag A, Drag A"},
              {1, Phase::Down, 500, 500, B, "Down B"},
              {1, Phase::Move, 520, 500, B, "BeginDrag B, Drag B"},
              {1, Phase::Up, 520, 500, B, "Up B, EndDrag B"},
              {0, Phase::Up, 130, 100, None, "Drag A, Up A, EndDrag A"}}},
        Case{"ARestingFingerBlocksNobody",
             {{1, Phase::Down, 500, 500, B, "Down B"},
              {0, Phase::Down, 100, 100, A, "Down A"},
              {0, Phase::Move, 130, 100, A, "BeginDrag A, Drag A"},
              {0, Phase::Up, 130, 100, A, "Up A, EndDrag A"},
              {1, Phase::Up, 500, 500, B, "Up B, Click B"}}},
        Case{"TheFirstFingerKeepsThePiece",
             {{0, Phase::Down, 100, 100, A, "Down A"},
              {1, Phase::Down, 100, 100, A, "Down A"},
              {0, Phase::Move, 130, 100, A, "BeginDrag A, Drag A"},
              {1, Phase::Move, 300, 100, A, "-"},
              {1, Phase::Up, 300, 100, None, "Up A"},
              {0, Phase::Up, 140, 100, A, "Drag A, Up A, EndDrag A"}}},
        Case{"ASecondFingerOnADraggedPieceNeverDragsIt",
             {{0, Phase::Down, 100, 100, A, "Down A"},
              {0, Phase::Move, 130, 100, A, "BeginDrag A, Drag A"},
              {1, Phase::Down, 130, 100, A, "Down A"},
              {1, Phase::Move, 200, 100, A, "-"},
              {0, Phase::Up, 130, 100, A, "Up A, EndDrag A"},
              {1, Phase::Up, 200, 100, A, "Up A, Click A"}}},  // a tap on the piece
        Case{"Tap",
             {{0, Phase::Down, 10, 10, A, "Down A"}, {0, Phase::Up, 12, 11, A, "Up A, Click A"}}},
        Case{"SlideOff",
             {{0, Phase::Down, 10, 10, A, "Down A"}, {0, Phase::Up, 15, 10, B, "Up A"}}},
        Case{"PalmOnNothing",
             {{1, Phase::Down, 10, 10, None, "-"},
              {0, Phase::Down, 300, 300, A, "Down A"},
              {1, Phase::Up, 10, 10, None, "-"},
              {0, Phase::Up, 300, 300, A, "Up A, Click A"}}},
        Case{"CancelWhileDragging",
             {{0, Phase::Down, 0, 0, A, "Down A"},
              {0, Phase::Move, 0, 20, A, "BeginDrag A, Drag A"},
              {0, Phase::Cancel, 0, 20, A, "Up A, EndDrag A"}}},
        Case{"ReleaseFarWithoutMoveIsADrag",
             {{0, Phase::Down, 0, 0, A, "Down A"},
              {0, Phase::Up, 50, 0, A, "BeginDrag A, Drag A, Up A, EndDrag A"}}},
        Case{"ExactlyAtThresholdBegins",
             {{0, Phase::Down, 0, 0, A, "Down A"},
              {0, Phase::Move, 9.9f, 0, A, "-"},
              {0, Phase::Move, 10, 0, A, "BeginDrag A, Drag A"},
              {0, Phase::Up, 10, 0, A, "Up A, EndDrag A"}}},
        Case{"LostReleaseThenNewPress",
             {{0, Phase::Down, 0, 0, A, "Down A"},
              {0, Phase::Down, 5, 5, B, "Up A, Down B"},
              {0, Phase::Up, 5, 5, B, "Up B, Click B"}}}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// The list is not cleared between calls, since StepPointer appends, so the final text covers all
// three samples. The move goes 100 pixels, far over the threshold, and leaves the target, yet the
// click survives because the press had no drag target and the release is over A again.
TEST(PointerBehavior, PressWithoutDragTargetNeverDrags) {
  PointerPresses state;
  std::vector<PointerAction> out;
  engine::StepPointer(state, {0, Phase::Down, PointerEvent::Device::Touch, {0, 0}, A, None, 10.f},
                      out);
  engine::StepPointer(
      state, {0, Phase::Move, PointerEvent::Device::Touch, {100, 0}, None, None, 10.f}, out);
  engine::StepPointer(state, {0, Phase::Up, PointerEvent::Device::Touch, {0, 0}, A, None, 10.f},
                      out);
  EXPECT_EQ(Describe(out), "Down A, Up A, Click A");
}

// The moves pass None as targets, so the drag must use the one stored at the press. The four
// actions are Down, BeginDrag, Drag, Drag. The first move is 20 pixels and passes the threshold at
// once.
TEST(PointerBehavior, DragDataCarriesPressPositionAndDelta) {
  PointerPresses state;
  std::vector<PointerAction> out;
  engine::StepPointer(state, {0, Phase::Down, PointerEvent::Device::Mouse, {100, 100}, A, A, 10.f},
                      out);
  engine::StepPointer(
      state, {0, Phase::Move, PointerEvent::Device::Mouse, {120, 100}, None, None, 10.f}, out);
  engine::StepPointer(
      state, {0, Phase::Move, PointerEvent::Device::Mouse, {125, 90}, None, None, 10.f}, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[1].data.pressPosition, (engine::Vec2{100, 100}));
  EXPECT_EQ(out[1].data.position, (engine::Vec2{120, 100}));
  // Delta counts from the previous sample, not from the press: 125 - 120 and 90 - 100.
  EXPECT_EQ(out[3].data.delta, (engine::Vec2{5, -10}));
}

}  // namespace
