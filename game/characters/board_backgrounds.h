// BoardBackgrounds: holds the drop board and the drag board of a game-mode screen at their start
// anchors until a board controller sets ManualActive, then slides both to their play anchors.
// The slide happens once per component.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

class BoardBackgrounds : public engine::Component {
 public:
  /// The editor data, in declaration order; a missing board or anchor skips its moves.
  struct Def {
    engine::Ref<engine::SceneObject> dropBoard;
    engine::Ref<engine::SceneObject> dropBoardStartAnchor;
    engine::Ref<engine::SceneObject> dropBoardPlayAnchor;
    engine::Ref<engine::SceneObject> dragBoard;
    engine::Ref<engine::SceneObject> dragBoardStartAnchor;
    engine::Ref<engine::SceneObject> dragBoardPlayAnchor;
  };

  /// Slide duration in seconds.
  static constexpr float defaultMoveTime = 1.5f;

  /// The most recently created instance; set when one is created, never cleared (it reads null
  /// once that instance is destroyed).
  static engine::Ref<BoardBackgrounds> Instance() { return InstanceRecord(); }

  BoardBackgrounds() = default;
  explicit BoardBackgrounds(const Def& def) { Configure(def); }
  void Configure(const Def& def);

  /// Set to true by a board controller to let the boards slide in (from the next frame).
  bool ManualActive() const { return manualActive_; }
  void SetManualActive(bool on) { manualActive_ = on; }

  /// Both boards at their start anchors at once.
  void SetStart();
  /// Both boards at their play anchors at once.
  void SetPlay();
  /// Restarts the slide routine.
  void PlayStartAnimation();

 protected:
  void OnCreated() override;
  void Start() override;

 private:
  engine::AsyncOp<> WaitForManualActive();
  engine::AsyncOp<> DoPlayStartAnimation();

  /// This run's instance record (Engine::RunState): a new engine starts without one.
  static engine::Ref<BoardBackgrounds>& InstanceRecord() {
    return engine::Engine::Current().RunState<engine::Ref<BoardBackgrounds>>();
  }

  bool manualActive_ = false;
  Def def_;  ///< the one definition, as Configure was given it
};

}  // namespace game
