// PartBoardController: the board of the assembly modes. A level shows the animal whole, made of
// its pieces lying on their places; the animal shakes and falls apart, the pieces fly to the
// slots of the drag board, and the child brings each back to its place. At most maxOnPlay pieces
// wait on the drag board; each placed piece is replaced by the next one in part order. The level
// completes when every place has its piece. Modes 1 and 2 differ only in their places and pieces
// (CreateTarget, CreatePiece) and in what a new place gets (OnTargetCreated).
#pragma once

#include "engine/core/template.h"

#include "game/modes/board/board_controller.h"
#include "game/modes/parts/drag_animal_part_task_data.h"
#include "game/modes/parts/part_piece.h"
#include "game/modes/parts/part_target.h"

#include <deque>
#include <vector>

namespace game {

class PartBoardController : public BoardController {
 public:
  /// Most pieces active on the drag board at once.
  static constexpr int maxOnPlay = 4;
  /// The states of the animal's root that the start sequence plays.
  static constexpr const char* kShakeState = "ShakeOnStart";
  static constexpr const char* kRestState = "None";

  /// Scene values, set by the scene builder.
  struct Def : Characters {
    /// Root of the animal's display; its KeyframePlayer shakes it; hidden when completed.
    engine::SceneObject* dragTargetContainerRoot = nullptr;
    engine::SceneObject* dragTargetContainerBackground = nullptr;  ///< parent of the places
    engine::SceneObject* dragTargetContainerOverlay = nullptr;     ///< the pieces on the animal
    engine::SceneObject* dragItemContainer = nullptr;              ///< the pieces on the drag board
    std::vector<engine::SceneObject*> anchorSlots;                 ///< where the pieces fly to
  };

  void LoadLevel(DragAnimalPartTaskData data);
  /// Removes the level's places and pieces and the pictures; flags and routines stay.
  void Clear();
  /// Brings waiting pieces onto the drag board until maxOnPlay are active.
  void UpdateOnPlayData();
  int GetOnPlayCount() const;
  /// True when no piece waits and every place is unlocked.
  bool CheckUnlockedAll() const;
  /// A right drop on `dragTarget` (null: only the refill and the completion check).
  void UnlockPart(PartTarget* dragTarget);

  const std::vector<engine::Ref<PartTarget>>& DragTargets() const { return _dragTargets; }
  const DragAnimalPartTaskData& LevelData() const { return _levelData; }
  const std::vector<engine::Ref<PartPiece>>& DragItems() const { return _dragItems; }
  std::size_t DelayedCount() const { return _delayedDragItems.size(); }

 protected:
  /// `disableFullImageOnClear`: whether Clear also disables the full picture's component.
  PartBoardController(std::string className, bool disableFullImageOnClear)
      : BoardController(std::move(className)), disableFullImageOnClear_(disableFullImageOnClear) {}
  void ConfigureBoard(const Def& def);

  virtual PartTarget* CreateTarget(engine::SceneObject& parent) = 0;
  virtual PartPiece* CreatePiece(engine::SceneObject& parent) = 0;
  /// Called once per place, right after its Setup and before its piece is bound.
  virtual void OnTargetCreated(PartTarget&) {}

  engine::AsyncOp<> BuildBoard() override;
  void ShowDropBoard(bool visible) override;
  AnimalConfigPtr LevelAnimal() const override;
  void ForEachPiece(const std::function<void(DragDropItem&)>& f) override;
  /// The first piece on the drag board in part order (the refill order, so the one that waited
  /// longest) to its place.
  std::optional<HintMove> NextHintMove() const override;

 private:
  void SetupAnimalPart(const AnimalPartConfig& data);
  void PlayRootState(const char* state);

  bool disableFullImageOnClear_;
  DragAnimalPartTaskData _levelData;
  std::vector<engine::Ref<PartTarget>> _dragTargets;
  std::vector<engine::Ref<PartPiece>> _dragItems;
  std::deque<engine::Ref<PartPiece>> _delayedDragItems;
  engine::Ref<engine::SceneObject> _dragTargetContainerRoot;
  engine::Ref<engine::SceneObject> _dragTargetContainerBackground;
  engine::Ref<engine::SceneObject> _dragTargetContainerOverlay;
  engine::Ref<engine::SceneObject> _dragItemContainer;
  std::vector<engine::Ref<engine::SceneObject>> _anchorSlots;
};

/// The board of one assembly mode with its place and piece templates.
template <class Target, class Piece>
class PartBoardOf : public PartBoardController {
 public:
  struct Def : PartBoardController::Def {
    engine::Template<Target> targetTemplate;
    engine::Template<Piece> pieceTemplate;
  };

  void Configure(const Def& def) {
    ConfigureBoard(def);
    targetTemplate_ = def.targetTemplate;
    pieceTemplate_ = def.pieceTemplate;
  }
  /// A piece was dropped on its own place.
  void Unlock(Target* dragTarget) { UnlockPart(dragTarget); }

 protected:
  using PartBoardController::PartBoardController;
  PartTarget* CreateTarget(engine::SceneObject& parent) override {
    return targetTemplate_.CreateUnder(parent);
  }
  PartPiece* CreatePiece(engine::SceneObject& parent) override {
    return pieceTemplate_.CreateUnder(parent);
  }

 private:
  engine::Template<Target> targetTemplate_;
  engine::Template<Piece> pieceTemplate_;
};

}  // namespace game
