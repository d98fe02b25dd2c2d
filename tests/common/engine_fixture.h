// A fixture with a fresh engine, a loaded empty scene and helpers that step the fixed clock.
#pragma once

#include "tests/common/log_capture.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60.0;

  EngineTest();
  ~EngineTest() override;

  /// Registers `name` with `builder` and loads it (one frame runs).
  void LoadScene(const std::string& name, const std::function<void(engine::Scene&)>& builder = {});
  engine::Scene& CurrentScene() { return *engine_.Scenes().ActiveScene(); }
  /// Runs `frames` frames of kStep each.
  void Step(int frames = 1);
  /// Runs frames until `seconds` of unscaled time have passed.
  void StepSeconds(double seconds);
  /// A finger's drag: presses at `from`, moves to `to` over 20 frames and releases, a frame each.
  void DragTouch(engine::Vec2 from, engine::Vec2 to);

  engine::Engine engine_;
  LogCapture log_;
};

}  // namespace testing_support
