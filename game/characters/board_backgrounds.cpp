/*
 * Parks two boards at their start anchors, waits until a controller raises a flag, then tweens
 * both boards to their play anchors. Start launches the waiting routine, which hands over to a
 * second routine that can be restarted on its own. That routine finishes by writing the play
 * positions outright, so both boards end exactly there. Configure has to come before Start, which
 * reads the anchors.
 */
#include "game/characters/board_backgrounds.h"

#include "engine/async/awaitables.h"
#include "engine/core/engine.h"
#include "engine/tween/tween.h"

namespace game {
namespace {

// The anchor's position is read once, at the call; if the anchor moves later, the board does not
// follow.
void Place(const engine::Ref<engine::SceneObject>& board,
           const engine::Ref<engine::SceneObject>& anchor) {
  if (board && anchor) board->GetTransform().SetPosition(anchor->GetTransform().Position());
}

void Slide(const engine::Ref<engine::SceneObject>& board,
           const engine::Ref<engine::SceneObject>& anchor, float seconds) {
  // Not stored: a later slide runs alongside this one, and SetPlay settles both.
  if (board && anchor) engine::Tween::Move(*board, anchor->GetTransform().Position(), seconds);
}

}  // namespace

void BoardBackgrounds::Configure(const Def& def) { def_ = def; }

void BoardBackgrounds::OnCreated() { InstanceRecord() = this; }

void BoardBackgrounds::Start() { StartRoutine("WaitForManualActive", WaitForManualActive()); }

engine::AsyncOp<> BoardBackgrounds::WaitForManualActive() {
  SetStart();
  co_await engine::WaitUntil([this] { return manualActive_; });
  PlayStartAnimation();
}

void BoardBackgrounds::SetStart() {
  Place(def_.dropBoard, def_.dropBoardStartAnchor);
  Place(def_.dragBoard, def_.dragBoardStartAnchor);
}

void BoardBackgrounds::SetPlay() {
  Place(def_.dropBoard, def_.dropBoardPlayAnchor);
  Place(def_.dragBoard, def_.dragBoardPlayAnchor);
}

void BoardBackgrounds::PlayStartAnimation() {
  // Stopping the routine ends its wait but not the tweens it has already started.
  StopRoutine("DoPlayStartAnimation");
  StartRoutine("DoPlayStartAnimation", DoPlayStartAnimation());
}

engine::AsyncOp<> BoardBackgrounds::DoPlayStartAnimation() {
  if (GetEngine().Settings().ReducedMotion()) {
    // The boards cut to their places; the slide's time still passes, as the controllers expect.
    SetPlay();
    co_await engine::Delay(defaultMoveTime);
    co_return;
  }
  Slide(def_.dropBoard, def_.dropBoardPlayAnchor, defaultMoveTime);
  Slide(def_.dragBoard, def_.dragBoardPlayAnchor, defaultMoveTime);
  co_await engine::Delay(defaultMoveTime);
  SetPlay();
}

}  // namespace game
