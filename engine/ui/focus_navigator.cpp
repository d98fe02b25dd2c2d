#include "engine/ui/focus_navigator.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/drawable.h"
#include "engine/ui/focusable.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tree.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// Above the game and its menus, below the loading curtain (whose cover leaves nothing to
/// focus anyway).
constexpr int kRingDrawOrder = 900;
/// Screen pixels: how far the ring stands off the object, and its bands: a bright band with a
/// dark edge on both sides, so it shows on light and dark pictures alike.
constexpr float kRingGap = 6.f;
constexpr float kRingBright = 8.f;
constexpr float kRingEdge = 4.f;
/// Reading order: objects whose centres are within this share of the screen's height count as
/// one row.
constexpr float kRowShare = 1.f / 8.f;

bool Within(const SceneObject* o, const SceneObject& root) {
  for (; o; o = o->Parent())
    if (o == &root) return true;
  return false;
}

Vec2 Centre(const SceneObject& o) {
  const auto c = o.GetTransform().WorldCorners();
  return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
}

/// True when a tap at the object's centre reaches it: what is hit there is the object, something
/// inside it or around it, or something drawn below everything that belongs to it; a backdrop
/// or a curtain drawn over it covers it.
bool Reaches(const std::vector<PlacedDrawable>& drawables, const SceneObject& o) {
  const int hit = HitTestTopmost(drawables, Centre(o));
  if (hit < 0) return true;
  const SceneObject* hitObject = &drawables[static_cast<std::size_t>(hit)].drawable->Object();
  if (Within(hitObject, o) || Within(&o, *hitObject)) return true;
  int own = -1;  // the last drawable of the object, its children or its parents
  for (std::size_t i = 0; i < drawables.size(); ++i) {
    const SceneObject* d = &drawables[i].drawable->Object();
    if (Within(d, o) || Within(&o, *d)) own = static_cast<int>(i);
  }
  return hit < own;
}

}  // namespace

FocusNavigator::FocusNavigator(Engine& engine) : engine_(engine) {
  hook_ = engine_.AddFrameHook(FramePhase::Late, [this] { UpdateRing(); });
}

FocusNavigator::~FocusNavigator() { engine_.RemoveFrameHook(hook_); }

FocusNavigator& FocusNavigator::Ensure(Engine& engine) {
  if (FocusNavigator* n = engine.Service<FocusNavigator>()) return *n;
  return engine.Provide(std::make_shared<FocusNavigator>(engine));
}

void FocusNavigator::SetSwitchStep(double seconds) {
  switchStep_ = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
  sinceStep_ = 0.0;
}

std::vector<SceneObject*> FocusNavigator::Reachable() {
  struct Entry {
    SceneObject* object;
    int group;
    int row;
    float x;
  };
  std::vector<Entry> entries;
  const std::vector<Focusable*> all = engine_.Scenes().FindComponents<Focusable>();
  if (all.empty()) return {};
  const std::vector<PlacedDrawable> drawables = CollectDrawables(engine_);
  const float rowHeight =
      std::max(1.f, static_cast<float>(engine_.Settings().screenHeight) * kRowShare);
  for (Focusable* f : all) {
    if (!f->IsRunning() || !Reaches(drawables, f->Object())) continue;
    if (f->skippedBySwitch && switchStep_ > 0.0) continue;
    // Two marks on one object still make one stop.
    if (std::any_of(entries.begin(), entries.end(),
                    [f](const Entry& e) { return e.object == &f->Object(); }))
      continue;
    const Vec2 c = Centre(f->Object());
    entries.push_back(
        {&f->Object(), f->group, static_cast<int>(std::floor(-c.y / rowHeight)), c.x});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.row != b.row) return a.row < b.row;
    return a.x < b.x;
  });
  std::vector<SceneObject*> out;
  for (const Entry& e : entries) out.push_back(e.object);
  return out;
}

SceneObject* FocusNavigator::Focused() {
  SceneObject* o = focused_.Get();
  if (!o || !o->ActiveInTree()) return nullptr;
  for (Canvas* c : CollectCanvases(engine_)) c->ApplyScreen();
  const Focusable* f = o->Get<Focusable>();
  if (!f || !f->IsRunning() || !Reaches(CollectDrawables(engine_), *o)) return nullptr;
  return o;
}

void FocusNavigator::Focus(SceneObject* object) {
  if (object && object->Get<Focusable>()) focused_ = object;
}

void FocusNavigator::FocusFirstIn(int group) {
  for (SceneObject* o : Reachable()) {
    if (o->Get<Focusable>()->group == group) {
      focused_ = o;
      return;
    }
  }
}

void FocusNavigator::Move(int step) {
  const std::vector<SceneObject*> list = Reachable();
  if (list.empty()) {
    focused_ = nullptr;
    return;
  }
  const int n = static_cast<int>(list.size());
  const auto it = std::find(list.begin(), list.end(), focused_.Get());
  int i = 0;
  if (it == list.end()) {
    i = step > 0 ? 0 : n - 1;
  } else {
    i = ((static_cast<int>(it - list.begin()) + step) % n + n) % n;
  }
  focused_ = list[static_cast<std::size_t>(i)];
}

void FocusNavigator::PointerUsed() {
  if (switchStep_ <= 0.0) ringShown_ = false;
}

void FocusNavigator::Process() {
  for (const KeyEvent& k : engine_.Input().TakeKeys()) HandleKey(k);
  if (switchStep_ <= 0.0) return;
  ringShown_ = true;
  if (selecting_) return;
  sinceStep_ += engine_.GetTime().UnscaledDeltaTime();
  // Nothing focused yet: the first step comes at once, the next ones at the grown-up's pace.
  if (!Focused() || sinceStep_ >= switchStep_) {
    Move(1);
    sinceStep_ = 0.0;
  }
}

void FocusNavigator::HandleKey(const KeyEvent& k) {
  if (k.down) ringShown_ = true;
  switch (k.key) {
    case Key::Tab:
    case Key::Right:
    case Key::Down:
      if (k.down) Move(1);
      break;
    case Key::BackTab:
    case Key::Left:
    case Key::Up:
      if (k.down) Move(-1);
      break;
    case Key::Space:
    case Key::Enter:
      if (k.down && !selecting_) {
        SceneObject* o = Focused();
        if (!o) {
          Move(1);  // the first press shows where the focus is
          break;
        }
        selectAt_ = Centre(*o);
        selecting_ = true;
        engine_.Input().Push(
            {kKeyPointerId, PointerEvent::Phase::Down, PointerEvent::Device::Touch, selectAt_});
      } else if (!k.down && selecting_) {
        selecting_ = false;
        engine_.Input().Push(
            {kKeyPointerId, PointerEvent::Phase::Up, PointerEvent::Device::Touch, selectAt_});
      }
      sinceStep_ = 0.0;
      break;
    case Key::Escape:
      if (k.down) onBack_.Emit();
      break;
  }
}

void FocusNavigator::EnsureRing() {
  if (ring_) return;
  SceneObject& root = engine_.Scenes().PersistentScene().CreateObject("FocusRing");
  root.Add<Canvas>().SetDrawOrder(kRingDrawOrder);
  ringBars_.clear();
  // Four dark bars, then four bright ones over them.
  for (int i = 0; i < 8; ++i) {
    SceneObject& bar = root.CreateChild(i < 4 ? "Edge" : "Light");
    bar.GetTransform().SetAnchors({0.f, 0.f}, {0.f, 0.f});
    bar.GetTransform().SetPivot({0.f, 0.f});
    auto& image = bar.Add<Image>();
    image.SetHitTestable(false);
    image.SetColor(i < 4 ? Color{0.08f, 0.08f, 0.12f, 1.f} : Color{1.f, 0.82f, 0.f, 1.f});
    ringBars_.emplace_back(&image);
  }
  ring_ = &root;
}

void FocusNavigator::UpdateRing() {
  SceneObject* o = ringShown_ ? Focused() : nullptr;
  if (!o) {
    if (SceneObject* r = ring_.Get()) r->SetActiveFlag(false);
    return;
  }
  EnsureRing();
  SceneObject* r = ring_.Get();
  if (!r) return;
  r->SetActiveFlag(true);
  const Rect box = o->GetTransform().WorldRect();
  // Bars in screen pixels from the lower-left corner (the ring's canvas has scale 1 and
  // covers the screen).
  auto place = [&](std::size_t i, float inset, float width) {
    const float x0 = box.x - kRingGap - inset, y0 = box.y - kRingGap - inset;
    const float w = box.width + 2.f * (kRingGap + inset), h = box.height + 2.f * (kRingGap + inset);
    const Rect bars[4] = {{x0, y0, w, width},
                          {x0, y0 + h - width, w, width},
                          {x0, y0, width, h},
                          {x0 + w - width, y0, width, h}};
    for (std::size_t b = 0; b < 4; ++b) {
      Image* image = ringBars_[i + b].Get();
      if (!image) continue;
      image->GetTransform().SetAnchoredPosition(bars[b].Min());
      image->GetTransform().SetSizeDelta(bars[b].Size());
    }
  };
  // `inset`: how far the band's outer edge lies beyond the gap.
  place(0, kRingBright + kRingEdge, kRingBright + 2.f * kRingEdge);
  place(4, kRingBright, kRingBright);
}

}  // namespace engine
