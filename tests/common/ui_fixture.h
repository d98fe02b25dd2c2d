// A test scene with one canvas at the reference resolution and helpers that push pointer
// records through the engine's input queue.
#pragma once

#include "tests/common/engine_fixture.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_fitter.h"
#include "engine/ui/image.h"

namespace ui_test {

class UiTest : public testing_support::EngineTest {
 protected:
  UiTest() {
    canvasObject_ = &CurrentScene().CreateObject("Canvas");
    canvasObject_->Add<engine::CanvasFitter>();
    canvas_ = &canvasObject_->Add<engine::Canvas>();
  }

  /// An image child of `parent` (the canvas by default) centred at `center` (reference pixels
  /// from the canvas's bottom-left corner) with `size`.
  engine::Image& AddImage(const std::string& name, engine::Vec2 center, engine::Vec2 size,
                          engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = (parent ? *parent : *canvasObject_).CreateChild(name);
    auto& t = o.GetTransform();
    if (!parent) {
      t.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    }
    t.SetSize(size);
    t.SetAnchoredPosition(center);
    return o.Add<engine::Image>();
  }

  void Push(engine::PointerEvent::Phase phase, engine::Vec2 p, int id = 0) {
    engine_.Input().Push({id, phase, engine::PointerEvent::Device::Touch, p});
  }
  void Down(engine::Vec2 p, int id = 0) { Push(engine::PointerEvent::Phase::Down, p, id); }
  void Move(engine::Vec2 p, int id = 0) { Push(engine::PointerEvent::Phase::Move, p, id); }
  void Up(engine::Vec2 p, int id = 0) { Push(engine::PointerEvent::Phase::Up, p, id); }

  /// Presses at `from`, moves there in `steps` frames and releases at `to`, one record a frame.
  void DragPointer(engine::Vec2 from, engine::Vec2 to, int steps = 5, int id = 0) {
    Down(from, id);
    Step();
    for (int i = 1; i <= steps; ++i) {
      Move(engine::Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), id);
      Step();
    }
    Up(to, id);
    Step();
  }

  engine::SceneObject* canvasObject_ = nullptr;
  engine::Canvas* canvas_ = nullptr;
};

}  // namespace ui_test
