/*
 * Checks how SDL mouse and touch events become the engine's pointer events. Small helpers build
 * raw SDL events, which go in order to one translator that appends its results to a vector and
 * remembers held buttons and fingers between calls. That memory decides which pointer id a press
 * gets, when the press ends and what a cancel has to close. The window and drawable sizes are set
 * before the first event, because positions are scaled by them and flipped to count up from the
 * bottom.
 */
#include "engine/backend/sdl_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::PointerEvent;
using engine::SdlInput;
using Phase = PointerEvent::Phase;
using Device = PointerEvent::Device;

// The default `which` of 0 is an ordinary mouse; SDL_TOUCH_MOUSEID instead marks the event as
// SDL's mouse copy of a touch.
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Finger positions are fractions of the window from 0 to 1, with y counted down from the top,
// unlike the whole window points of mouse events.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

void ExpectEvent(const PointerEvent& e, int id, Phase phase, Device device, float x, float y) {
  EXPECT_EQ(e.pointerId, id);
  EXPECT_EQ(e.phase, phase);
  EXPECT_EQ(e.device, device);
  EXPECT_FLOAT_EQ(e.position.x, x);
  EXPECT_FLOAT_EQ(e.position.y, y);
}

class SdlInputTest : public ::testing::Test {
 protected:
  // A high-DPI window: 640x360 points drawn into 1280x720 pixels.
  SdlInputTest() { input_.SetSizes(640, 360, 1280, 720); }

  std::vector<PointerEvent> Feed(std::initializer_list<SDL_Event> events) {
    std::vector<PointerEvent> out;
    for (const SDL_Event& e : events) input_.Translate(e, out);
    return out;
  }

  SdlInput input_;
};

TEST_F(SdlInputTest, MouseMapsWindowPointsToDrawablePixelsWithYUp) {
  const auto out = Feed(
      {Button(SDL_MOUSEBUTTONDOWN, 10, 20), Motion(100, 60), Button(SDL_MOUSEBUTTONUP, 320, 180)});
  ASSERT_EQ(out.size(), 3u);
  // The scale is 1280 / 640 = 2 in both directions and y flips afterwards: (10, 20) becomes (20,
  // 720 - 40) = (20, 680).
  ExpectEvent(out[0], 0, Phase::Down, Device::Mouse, 20.f, 680.f);
  ExpectEvent(out[1], 0, Phase::Move, Device::Mouse, 200.f, 600.f);
  ExpectEvent(out[2], 0, Phase::Up, Device::Mouse, 640.f, 360.f);
}

TEST_F(SdlInputTest, HoveringSendsNothing) {
  EXPECT_TRUE(Feed({Motion(5, 5), Motion(6, 6)}).empty());
}

TEST_F(SdlInputTest, SeveralButtonsMakeOnePressThatEndsWithTheLast) {
  const auto out = Feed({Button(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT),
                         Button(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
                         Button(SDL_MOUSEBUTTONUP, 1, 1, SDL_BUTTON_LEFT),
                         Button(SDL_MOUSEBUTTONUP, 2, 2, SDL_BUTTON_RIGHT)});
  // Releasing the left button while the right is still held gives nothing. The Up comes with the
  // right button's release and carries its position, x 2 * 2 = 4.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].phase, Phase::Down);
  EXPECT_EQ(out[1].phase, Phase::Up);
  EXPECT_FLOAT_EQ(out[1].position.x, 4.f);
}

TEST_F(SdlInputTest, MouseEventsMadeUpFromTouchesAreDropped) {
  std::vector<PointerEvent> out;
  const SDL_Event made[] = {Button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                            Motion(20, 20, SDL_TOUCH_MOUSEID),
                            Button(SDL_MOUSEBUTTONUP, 20, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)};
  for (const SDL_Event& e : made) EXPECT_TRUE(input_.Translate(e, out));  // consumed
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(input_.MouseDown());
}

TEST_F(SdlInputTest, FingersGetTheirOwnIdsFromOneAndFreeIdsAreReused) {
  const auto out = Feed({
      Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f),  // id 1
      Finger(SDL_FINGERDOWN, 1002, 0.5f, 0.5f),    // id 2
      Finger(SDL_FINGERMOTION, 1001, 0.5f, 0.0f),  // id 1 moves
      Finger(SDL_FINGERUP, 1001, 0.5f, 0.0f),      // id 1 free again
      Finger(SDL_FINGERDOWN, 1003, 1.0f, 1.0f),    // takes id 1
      Finger(SDL_FINGERUP, 1002, 0.5f, 0.5f),
  });
  ASSERT_EQ(out.size(), 6u);
  ExpectEvent(out[0], 1, Phase::Down, Device::Touch, 320.f, 540.f);
  ExpectEvent(out[1], 2, Phase::Down, Device::Touch, 640.f, 360.f);
  ExpectEvent(out[2], 1, Phase::Move, Device::Touch, 640.f, 720.f);
  ExpectEvent(out[3], 1, Phase::Up, Device::Touch, 640.f, 720.f);
  // Finger 1003 goes down while 1002 still holds id 2, so it takes the free id 1. Its position (1,
  // 1) is the bottom-right corner, (1280, 0) in pixels. It is never lifted, which leaves one
  // finger down at the end.
  ExpectEvent(out[4], 1, Phase::Down, Device::Touch, 1280.f, 0.f);
  ExpectEvent(out[5], 2, Phase::Up, Device::Touch, 640.f, 360.f);
  EXPECT_EQ(input_.FingersDown(), 1);
}

TEST_F(SdlInputTest, SameFingerIdOnAnotherTouchDeviceIsAnotherPointer) {
  const auto out =
      Feed({Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, 7), Finger(SDL_FINGERDOWN, 1, 0.2f, 0.2f, 8)});
  ASSERT_EQ(out.size(), 2u);
  // A held finger is known by its touch device and finger id together, so finger 1 on devices 7
  // and 8 makes two pointers.
  EXPECT_NE(out[0].pointerId, out[1].pointerId);
}

TEST_F(SdlInputTest, UnknownFingerMovesAndUpsAreIgnored) {
  EXPECT_TRUE(
      Feed({Finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f), Finger(SDL_FINGERUP, 5, 0.1f, 0.1f)}).empty());
}

TEST_F(SdlInputTest, ASecondDownOfAHeldFingerCancelsTheLostPressFirst) {
  const auto out =
      Feed({Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 9, 0.3f, 0.3f)});
  // The order is Down, Cancel, Down. The cancel frees the pointer id before the new press takes it
  // again, so the count of held fingers stays at one.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].phase, Phase::Cancel);
  EXPECT_EQ(out[2].phase, Phase::Down);
  EXPECT_EQ(out[1].pointerId, out[2].pointerId);
  EXPECT_EQ(input_.FingersDown(), 1);
}

TEST_F(SdlInputTest, CancelAllEndsEveryHeldPointerOnce) {
  auto out = Feed({Button(SDL_MOUSEBUTTONDOWN, 10, 10), Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)});
  out.clear();
  input_.CancelAll(out);
  ASSERT_EQ(out.size(), 2u);
  // A cancel carries the pointer's last known position: the mouse press at (10, 10) ends at (20,
  // 700).
  ExpectEvent(out[0], 0, Phase::Cancel, Device::Mouse, 20.f, 700.f);
  ExpectEvent(out[1], 1, Phase::Cancel, Device::Touch, 640.f, 360.f);
  out.clear();
  input_.CancelAll(out);
  EXPECT_TRUE(out.empty());
  // The button's later release is not an Up of a press that no longer exists.
  EXPECT_TRUE(Feed({Button(SDL_MOUSEBUTTONUP, 10, 10)}).empty());
}

TEST_F(SdlInputTest, OtherEventsAreNotPointerEvents) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  std::vector<PointerEvent> out;
  // False tells the caller that this was no pointer event, whereas a dropped mouse copy of a touch
  // answers true with no output.
  EXPECT_FALSE(input_.Translate(key, out));
  EXPECT_TRUE(out.empty());
}

}  // namespace
