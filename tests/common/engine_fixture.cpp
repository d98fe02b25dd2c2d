/*
 * Drives the engine by hand with a fixed time step, so results do not depend on the real clock.
 * LoadScene runs a frame after its request, which makes the scene current when it returns.
 */
#include "tests/common/engine_fixture.h"

#include <cmath>

namespace testing_support {

EngineTest::EngineTest() { LoadScene("Test"); }

EngineTest::~EngineTest() { engine_.Shutdown(); }

void EngineTest::LoadScene(const std::string& name,
                           const std::function<void(engine::Scene&)>& builder) {
  engine_.Scenes().Register(name, [builder](engine::Scene& s) {
    if (builder) builder(s);
  });
  auto op = engine_.Scenes().RequestSceneLoad(name);
  Step();
}

void EngineTest::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_.Frame(kStep);
}

void EngineTest::StepSeconds(double seconds) {
  // Rounded because the division may land just below a whole number, where truncating would lose a
  // frame.
  const int frames = static_cast<int>(std::llround(seconds / kStep));
  Step(frames);
}

void EngineTest::DragTouch(engine::Vec2 from, engine::Vec2 to) {
  auto push = [&](engine::PointerEvent::Phase phase, engine::Vec2 at) {
    engine_.Input().Push({0, phase, engine::PointerEvent::Device::Touch, at});
    Step();
  };
  push(engine::PointerEvent::Phase::Down, from);
  // With the press and the release this makes 22 frames.
  for (int i = 1; i <= 20; ++i)
    push(engine::PointerEvent::Phase::Move, engine::Vec2::Lerp(from, to, i / 20.f));
  push(engine::PointerEvent::Phase::Up, to);
}

}  // namespace testing_support
