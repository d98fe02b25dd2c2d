/*
 * Builds a small drag-and-drop scene in code and reports what happens in it through the log. In
 * each of three rows one generated sprite is shared by a silhouette and a draggable piece, so
 * their outlines agree. The piece's drag components do the moving, scaling and judging; a listener
 * component turns their match and miss signals into log lines, and on a match also hides the piece
 * and gives its target the default material. That listener must start before a piece can be
 * dragged, because it puts the piece on the drag board.
 */
#include "tests/game/dragdrop/demo_scene.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_fitter.h"
#include "engine/ui/drag_handle.h"
#include "engine/ui/image.h"

#include "game/dragdrop/drag_drop_interactable_control.h"
#include "game/dragdrop/drag_drop_item.h"
#include "game/dragdrop/drag_drop_item_match_by_distance_to_target.h"
#include "game/dragdrop/drag_drop_item_movement.h"
#include "game/dragdrop/drag_drop_item_scale.h"

#include <cmath>

namespace dragdrop_test {

namespace {

// Shape i: 0 a disc, 1 a rounded square, 2 a triangle; soft one-pixel edges.
engine::SpritePtr MakeShape(int shape, engine::Color c) {
  const int n = 160;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f) / n * 2.f - 1.f;
      const float fy = (static_cast<float>(y) + 0.5f) / n * 2.f - 1.f;  // down the rows
      float d = 0.f;  // signed distance in units of the half size, negative inside
      if (shape == 0) {
        d = std::sqrt(fx * fx + fy * fy) - 0.9f;
      } else if (shape == 1) {
        // The straight edges lie at 0.65 + 0.25 = 0.9 and the corners have radius 0.25. At fx =
        // 0.9, fy = 0, qx is 0.25 and qy is -0.65, so d = 0.25 + 0 - 0.25 = 0, right on the edge.
        const float qx = std::fabs(fx) - 0.65f, qy = std::fabs(fy) - 0.65f;
        d = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) -
            0.25f;
      } else {
        // Triangle pointing up (rows run downwards, so "up" is negative fy).
        const float bottom = fy - 0.75f;
        // The vector (1.7321, -1) has length 2, so the factor 0.5 makes this a true distance and
        // keeps the slanted edges as soft as the others. The apex is at fy = -0.9.
        const float side = (1.7321f * std::fabs(fx) - fy - 0.9f) * 0.5f;
        d = std::max(bottom, side);
      }
      // d * n * 0.5 is the distance in pixels, so alpha falls from 1 half a pixel inside the
      // outline to 0 half a pixel outside it.
      const float a = engine::ClampToUnit(0.5f - d * n * 0.5f);
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * n + x) * 4];
      // Components must lie in 0..1 to fit a byte. c.a is not used: alpha comes from the shape
      // alone.
      p[0] = static_cast<std::uint8_t>(c.r * 255.f);
      p[1] = static_cast<std::uint8_t>(c.g * 255.f);
      p[2] = static_cast<std::uint8_t>(c.b * 255.f);
      p[3] = static_cast<std::uint8_t>(a * 255.f);
    }
  }
  return engine::Sprite::FromTexture(engine::Texture::Create(n, n, std::move(px), "demo-shape"));
}

// Wires one piece to its target the way a mode's piece would.
class DemoPiece : public engine::Component {
 public:
  engine::Ref<engine::Image> target;

 protected:
  void Start() override {
    auto* match = Get<game::DragDropItemMatch>();
    const std::string name = Object().Name();
    // The handler uses this, so the component itself holds the subscription. A piece without a
    // target still logs and hides.
    match_ = match->onDropMatch().Subscribe([this, name] {
      engine::Log::Info("Demo match " + name);
      Object().SetActiveFlag(false);
      if (target) target->SetMaterial(engine::Material::Default);
    });
    miss_ = match->onDropNotMatch().Subscribe([name] { engine::Log::Info("Demo miss " + name); });
    // While this flag is false the interactable control keeps the handle off, and fly-back and
    // scaling are not wired.
    Get<game::DragDropItem>()->IsOnDragBoard().SetValue(true);
  }

 private:
  engine::Subscription match_, miss_;
};

class ClickLogger : public engine::Component {
 protected:
  void Start() override {
    click_ = Get<engine::Button>()->OnClick().Subscribe(
        [] { engine::Log::Info("Demo button clicked"); });
  }

 private:
  engine::Subscription click_;
};

engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name, engine::Vec2 at,
                           engine::Vec2 size) {
  engine::SceneObject& o = parent.CreateChild(name);
  o.GetTransform().SetSize(size);
  o.GetTransform().SetAnchoredPosition(at);
  return o;
}

}  // namespace

void BuildDragDemo(engine::Scene& scene) {
  engine::SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.Add<engine::CanvasFitter>().SetHeightWeight(0.5f);
  canvas.Add<engine::Canvas>();

  engine::SceneObject& bg = canvas.CreateChild("Background");
  bg.GetTransform().SetAnchors({0, 0}, {1, 1});
  bg.GetTransform().SetSizeDelta({0, 0});
  auto& bgImage = bg.Add<engine::Image>();
  bgImage.SetColor({0.62f, 0.83f, 0.95f, 1.f});
  bgImage.SetHitTestable(false);

  const engine::Color colours[3] = {
      {0.95f, 0.45f, 0.2f, 1}, {0.3f, 0.75f, 0.35f, 1}, {0.55f, 0.4f, 0.9f, 1}};
  engine::SceneObject& targets = Child(canvas, "Targets", {400, 0}, {600, 1000});
  engine::SceneObject& pieces = Child(canvas, "Pieces", {-500, 0}, {400, 1000});
  for (int i = 0; i < 3; ++i) {
    const engine::SpritePtr sprite = MakeShape(i, colours[i]);
    // Rows at 300, 0 and -300. Both columns stand at y 0, so a piece and its target share a row.
    const float y = 300.f - 300.f * static_cast<float>(i);
    engine::SceneObject& t = Child(targets, "Target_" + std::to_string(i), {0, y}, {240, 240});
    auto& ti = t.Add<engine::Image>();
    ti.SetSprite(sprite);
    ti.SetMaterial(engine::Material::Silhouette);
    ti.SetHitTestable(false);

    engine::SceneObject& p = Child(pieces, "Piece_" + std::to_string(i), {0, y}, {240, 240});
    p.GetTransform().SetLocalRotation(static_cast<float>(i - 1) * 12.f);
    auto& pi = p.Add<engine::Image>();
    pi.SetSprite(sprite);
    p.Add<engine::DragHandle>();
    p.Add<game::DragDropItem>();
    auto& match = p.Add<game::DragDropItemMatchByDistanceToTarget>();
    match.dragTargetTransform = &t;
    match.matchingDistance = 80.f;
    p.Add<game::DragDropItemMovement>();
    auto& scale = p.Add<game::DragDropItemScale>();
    scale.SetTargetRectTransform(&p);
    scale.SetMultipleDragScale(1.1f);
    // A piece rests on the board at 0.8, grows to 1 * 1.1 = 1.1 when picked up and shrinks back to
    // 0.8 after the drop.
    scale.SetupScale(1.f, 0.8f);
    p.Add<game::DragDropInteractableControl>();
    // The target is read when a drop matches, not in Start, so setting it after Add is early
    // enough.
    p.Add<DemoPiece>().target = &ti;
  }

  engine::SceneObject& button = Child(canvas, "Button", {0, 380}, {260, 200});
  auto& bi = button.Add<engine::Image>();
  bi.SetColor({1.f, 0.85f, 0.2f, 1.f});
  button.Add<engine::Button>();
  button.Add<ClickLogger>();
}

}  // namespace dragdrop_test
