/*
 * Builds the rectangles that scene builders nest in one another, and keeps them fitted to the
 * screen. MakeCover and MakeImage start from MakeRect, while MakeStretched takes its size from the
 * parent. FitWholeReference and CoverParent recompute on every Update, so a changed screen or
 * parent size is picked up without an event.
 */
#include "game/scenes/layout.h"

#include "engine/core/engine.h"
#include "engine/store/resource_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_fitter.h"

#include <algorithm>

namespace game::scenes {

engine::SceneObject& MakeCanvas(engine::Scene& scene, const std::string& name, int drawOrder) {
  engine::SceneObject& o = scene.CreateObject(name);
  auto& scaler = o.Add<engine::CanvasFitter>();
  scaler.SetReferenceSize(kReference);
  o.Add<FitWholeReference>();
  o.Add<engine::Canvas>().SetDrawOrder(drawOrder);
  return o;
}

engine::SceneObject& MakeRect(engine::SceneObject& parent, const std::string& name,
                              engine::Vec2 center, engine::Vec2 size) {
  engine::SceneObject& o = parent.CreateChild(name);
  auto& t = o.GetTransform();
  t.SetAnchors({0.f, 0.f}, {0.f, 0.f});
  t.SetPivot({0.5f, 0.5f});
  t.SetSizeDelta(size);
  t.SetAnchoredPosition(center);
  return o;
}

engine::SceneObject& MakeCover(engine::SceneObject& parent, const std::string& name) {
  engine::SceneObject& o = MakeRect(parent, name, kReference * 0.5f, kReference);
  // MakeRect measured the position from the lower-left corner. Once the anchors move to the
  // middle, that offset has to be zeroed, or the object would sit half a reference away.
  o.GetTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  o.GetTransform().SetAnchoredPosition({0.f, 0.f});
  o.Add<CoverParent>();
  return o;
}

engine::SceneObject& MakeStretched(engine::SceneObject& parent, const std::string& name) {
  engine::SceneObject& o = parent.CreateChild(name);
  auto& t = o.GetTransform();
  t.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  t.SetPivot({0.5f, 0.5f});
  t.SetSizeDelta({0.f, 0.f});
  t.SetAnchoredPosition({0.f, 0.f});
  return o;
}

engine::Image& MakeImage(engine::SceneObject& parent, const std::string& name,
                         const std::string& sprite, engine::Vec2 center, engine::Vec2 size) {
  engine::SceneObject& o = MakeRect(parent, name, center, size);
  auto& image = o.Add<engine::Image>();
  if (!sprite.empty()) image.SetSprite(engine::Resources().LoadSprite(sprite));
  return image;
}

void FitWholeReference::Apply() {
  if (!fitter_) fitter_ = engine::Ref<engine::CanvasFitter>(Get<engine::CanvasFitter>());
  engine::CanvasFitter* scaler = fitter_.Get();
  if (!scaler) return;
  const auto& s = GetEngine().Settings();
  const float aspect = static_cast<float>(s.screenWidth) / std::max(1, s.screenHeight);
  // 2400x1080 gives 2.22, above 1.78, so height is matched and spare width remains; 1024x768 gives
  // 1.33, so width is matched.
  scaler->SetHeightWeight(aspect > kReference.x / kReference.y ? 1.f : 0.f);
}

void CoverParent::Apply() {
  engine::Transform* parent = GetTransform().Parent();
  if (!parent || size.x <= 0.f || size.y <= 0.f) return;
  const engine::Vec2 p = parent->Size();
  // The larger ratio covers both axes: a 2400x1080 parent gives max(1.25, 1), so the default size
  // becomes 2400x1350 and overhangs by 135 at top and bottom.
  GetTransform().SetLocalScale(std::max(p.x / size.x, p.y / size.y));
}

}  // namespace game::scenes
