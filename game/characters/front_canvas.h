// FrontCanvas: owns the full-screen image on the frontmost layer and flashes the whole screen
// white: up to opaque in 0.45 s, back to transparent in 0.96 s. A flash always ends with the
// panel's object inactive, whether it ran out, was cut off by the next flash or failed.
#pragma once

#include "engine/async/async_op.h"
#include "engine/async/cancel.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace game {

class FrontCanvas : public engine::Component {
 public:
  struct Def {
    engine::Ref<engine::Image> imagePanel;
  };

  static constexpr float kFlashInTime = 0.45f;
  static constexpr float kFlashOutTime = 0.96f;

  /// The most recently created instance; set when one is created, never cleared (it reads null
  /// once that instance is destroyed).
  static engine::Ref<FrontCanvas> Instance() { return InstanceRecord(); }

  FrontCanvas() = default;
  explicit FrontCanvas(const Def& def) { Configure(def); }
  void Configure(const Def& def) { _imagePanel = def.imagePanel; }

  /// Cuts off a running flash and starts a new one; returns at once.
  void FlashEffect();

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  engine::AsyncOp<> DoFlashEffect(engine::CancelToken token);

  /// This run's instance record (Engine::RunState): a new engine starts without one.
  static engine::Ref<FrontCanvas>& InstanceRecord() {
    return engine::Engine::Current().RunState<engine::Ref<FrontCanvas>>();
  }

  engine::Ref<engine::Image> _imagePanel;
  engine::CancelSource _cancellationTokenSource;
};

}  // namespace game
