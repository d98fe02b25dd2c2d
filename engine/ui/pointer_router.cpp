/*
 * Runs each frame's pointer records through hit-testing, the press logic and delivery. Process
 * builds a PointerSample for each record, StepPointer advances the press of that pointer, and
 * Deliver calls the receivers on the resulting targets. Between records the presses know their
 * objects only as indexes into targets_, so that list may grow but not shrink or be reordered
 * while a press lasts. Taps are followed separately in touches_, because they count even where no
 * receiver lies.
 */
#include "engine/ui/pointer_router.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/drawable.h"
#include "engine/ui/focus_navigator.h"

namespace engine {

namespace {

template <class... I>
bool HasAny(const SceneObject& o) {
  for (const auto& c : o.Components())
    if (c->IsRunning() && ((dynamic_cast<I*>(c.get()) != nullptr) || ...)) return true;
  return false;
}

// Stopped components do not count, so an object whose only matching receiver is disabled is passed
// over in favour of a parent.
template <class... I>
SceneObject* FirstReceiver(SceneObject* o) {
  for (; o; o = o->Parent())
    if (HasAny<I...>(*o)) return o;
  return nullptr;
}

template <class I, class F>
void Send(SceneObject& o, F&& call) {
  // Copy first: a receiver may add or destroy components.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : o.Components())
    if (dynamic_cast<I*>(c.get())) receivers.emplace_back(c.get());
  // Each reference is looked up again just before its call, since an earlier receiver may have
  // destroyed or disabled a later one.
  for (auto& r : receivers) {
    Component* c = r.Get();
    if (c && c->IsRunning()) call(*dynamic_cast<I*>(c));
  }
}

}  // namespace

PointerRouter::PointerRouter(Engine& engine) : engine_(engine) {
  FocusNavigator::Ensure(engine_);
  hook_ = engine_.AddFrameHook(FramePhase::Input, [this] { Process(); });
}

PointerRouter::~PointerRouter() { engine_.RemoveFrameHook(hook_); }

PointerRouter& PointerRouter::Ensure(Engine& engine) {
  if (PointerRouter* es = engine.Service<PointerRouter>()) return *es;
  return engine.Provide(std::make_shared<PointerRouter>(engine));
}

SceneObject* PointerRouter::ObjectUnder(Vec2 p) {
  const auto drawables = CollectDrawables(engine_);
  const int i = HitTestTopmost(drawables, p);
  return i < 0 ? nullptr : &drawables[static_cast<std::size_t>(i)].drawable->Object();
}

// An object keeps its id while it is in the list, which lets the press logic compare targets by
// number: pressed as 0 and found again as 0 at the release means a click.
int PointerRouter::TargetId(SceneObject* o) {
  if (!o) return kNoPointerTarget;
  for (std::size_t i = 0; i < targets_.size(); ++i)
    if (targets_[i].Get() == o) return static_cast<int>(i);
  targets_.emplace_back(o);
  return static_cast<int>(targets_.size()) - 1;
}

void PointerRouter::Process() {
  FocusNavigator* navigator = engine_.Service<FocusNavigator>();
  // Must come before TakeAll, so that the presses made from keys are handled in this same frame.
  if (navigator) navigator->Process();
  std::vector<PointerEvent> events = engine_.Input().TakeAll();
  if (events.empty()) return;
  // What lies under the pointer is collected only for a record that asks (a press, a release, a
  // cancel), and again only after receivers may have changed it: a drag's moves, most of the
  // records, need no walk of the UI tree.
  std::vector<PlacedDrawable> drawables;
  bool collected = false;
  for (const PointerEvent& e : events) {
    // Removing the id before a Down adds it again keeps a pointer whose release was lost from
    // being counted twice.
    if (e.phase != PointerEvent::Phase::Move) std::erase(fingersDown_, e.pointerId);
    if (e.phase == PointerEvent::Phase::Down) {
      fingersDown_.push_back(e.pointerId);
      fingerDown_.Emit(e.position);
    }
    if (navigator && e.phase == PointerEvent::Phase::Down &&
        e.pointerId != FocusNavigator::kKeyPointerId)
      navigator->PointerUsed();
    PointerSample s;
    s.pointerId = e.pointerId;
    s.phase = e.phase;
    s.device = e.device;
    s.position = e.position;
    if (e.phase != PointerEvent::Phase::Move) {
      if (!collected) drawables = CollectDrawables(engine_);
      collected = true;
      const int hit = HitTestTopmost(drawables, e.position);
      if (hit >= 0) {
        const PlacedDrawable& g = drawables[static_cast<std::size_t>(hit)];
        SceneObject* o = &g.drawable->Object();
        s.pressTarget = TargetId(FirstReceiver<PressReceiver, ReleaseReceiver, TapReceiver>(o));
        s.dragTarget =
            TargetId(FirstReceiver<DragStartReceiver, DragMoveReceiver, DragFinishReceiver>(o));
        // The setting is in reference pixels and the samples in screen pixels: 10 at a scale
        // factor of 2 gives 20.
        s.dragThreshold = dragThreshold * (g.canvas ? g.canvas->ScaleFactor() : 1.f);
      } else {
        // No press starts here, but TrackTouch still needs a threshold to tell a tap from a swipe,
        // so the first canvas lends its scale.
        const std::vector<Canvas*> canvases = CollectCanvases(engine_);
        s.dragThreshold = dragThreshold * (canvases.empty() ? 1.f : canvases[0]->ScaleFactor());
      }
    }
    actions_.clear();
    StepPointer(presses_, s, actions_);
    for (const PointerAction& a : actions_) Deliver(a);
    const bool tapped = TrackTouch(s);
    // Ids may be forgotten only once no press holds one, and only after Deliver has used those of
    // the last release.
    if (presses_.empty()) targets_.clear();
    if (tapped) onTapAnywhere_.Emit(e.position);
    // Receivers may have moved, created or destroyed drawables.
    if (!actions_.empty() || tapped) collected = false;
  }
}

bool PointerRouter::TrackTouch(const PointerSample& s) {
  using Phase = PointerEvent::Phase;
  switch (s.phase) {
    case Phase::Down:
      touches_[s.pointerId] = Touch{s.position, s.dragThreshold, false};
      return false;
    case Phase::Move: {
      const auto it = touches_.find(s.pointerId);
      // The flag stays set once the finger has strayed: with a threshold of 10, going 12 pixels
      // out and back to the start is no tap.
      if (it != touches_.end() && (s.position - it->second.downAt).Length() >= it->second.threshold)
        it->second.moved = true;
      return false;
    }
    case Phase::Up: {
      const auto it = touches_.find(s.pointerId);
      if (it == touches_.end()) return false;
      // The release position is tested too, as the pointer may have jumped there without a Move
      // record in between.
      const bool tap =
          !it->second.moved && (s.position - it->second.downAt).Length() < it->second.threshold;
      touches_.erase(it);
      return tap;
    }
    case Phase::Cancel:
      touches_.erase(s.pointerId);
      return false;
  }
  return false;
}

void PointerRouter::Deliver(const PointerAction& a) {
  if (a.target < 0 || static_cast<std::size_t>(a.target) >= targets_.size()) return;
  SceneObject* o = targets_[static_cast<std::size_t>(a.target)].Get();
  if (!o || !o->ActiveInTree()) return;
  const PointerInfo& d = a.data;
  using Kind = PointerAction::Kind;
  switch (a.kind) {
    case Kind::Down:
      Send<PressReceiver>(*o, [&](PressReceiver& h) { h.OnPress(d); });
      break;
    case Kind::Up:
      Send<ReleaseReceiver>(*o, [&](ReleaseReceiver& h) { h.OnRelease(d); });
      break;
    case Kind::Click:
      Send<TapReceiver>(*o, [&](TapReceiver& h) { h.OnTap(d); });
      break;
    case Kind::BeginDrag:
      Send<DragStartReceiver>(*o, [&](DragStartReceiver& h) { h.OnDragStart(d); });
      break;
    case Kind::Drag:
      Send<DragMoveReceiver>(*o, [&](DragMoveReceiver& h) { h.OnDragMove(d); });
      break;
    case Kind::EndDrag:
      Send<DragFinishReceiver>(*o, [&](DragFinishReceiver& h) { h.OnDragFinish(d); });
      break;
  }
}

}  // namespace engine
