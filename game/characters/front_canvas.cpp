#include "game/characters/front_canvas.h"

#include "engine/async/awaitables.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"

namespace game {

void FrontCanvas::OnCreated() { InstanceRecord() = this; }

void FrontCanvas::OnDestroyed() { _cancellationTokenSource.Cancel(); }

void FrontCanvas::FlashEffect() {
  _cancellationTokenSource.Cancel();
  _cancellationTokenSource = engine::CancelSource();
  DoFlashEffect(_cancellationTokenSource.Token()).Detach();
}

engine::AsyncOp<> FrontCanvas::DoFlashEffect(engine::CancelToken token) {
  // Only the panel is touched after a wait: this component may be gone by then.
  const engine::Ref<engine::Image> panel = _imagePanel;
  auto hide = [panel] {
    if (panel) panel->Object().SetActiveFlag(false);
  };
  // A cancelled wait resumes only in the next frame. Hiding from the cancellation itself keeps
  // the order "old flash hides, new flash shows" within the call that cut this flash off.
  engine::CancelRegistration hideOnCancel = token.Register(hide);
  try {
    if (panel) {
      panel->Object().SetActiveFlag(true);
      engine::Tween::ColorTo(*panel, engine::Color{1.f, 1.f, 1.f, 1.f}, kFlashInTime);
    }
    co_await engine::Delay(kFlashInTime, token);
    if (panel) engine::Tween::ColorTo(*panel, engine::Color{1.f, 1.f, 1.f, 0.f}, kFlashOutTime);
    co_await engine::Delay(kFlashOutTime, token);
  } catch (...) {
    // Swallowed: a flash never reports anything.
  }
  if (!token.IsCancelled()) hide();
}

}  // namespace game
