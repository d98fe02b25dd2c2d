/*
 * Binds a card to one target, which supplies its picture, its unlocked state and the shape its
 * drops are matched against, and passes each drop's outcome to the scene's current board
 * controller, if there is one.
 */
#include "game/modes/mode0/animal_drag_drop_item.h"

#include "game/dragdrop/drag_drop_item_match_by_shape.h"
#include "game/modes/mode0/animal_drag_target.h"
#include "game/modes/mode0/drag_animal_task_controller.h"

namespace game {

void AnimalDragDropItem::Setup(AnimalDragTarget* data, float sizeDeltaScaleUp) {
  Rebind(sizeDeltaScaleUp);
  target_ = data;
  if (data) {
    data->AnimalData()
        .Subscribe([this](const AnimalConfigPtr& a) { HandleUpdate(a); })
        .KeepIn(_disposables);
    FollowUnlocked(data->Unlocked());
  }
  // The card counts anywhere over the silhouette's own shape.
  if (auto* matcher = Get<DragDropItemMatchByShape>()) {
    // Binding to null clears the matcher too, so it does not keep the previous target's
    // silhouette.
    matcher->dragTarget = data ? data->MainImage() : nullptr;
  }
}

void AnimalDragDropItem::UpdateView(const AnimalConfigPtr& animalData) {
  ShowPicture(animalData ? animalData->FullSprite() : nullptr);
}

void AnimalDragDropItem::ReportMatch() {
  // The card hands over its own target, and the controller decides whether that is the chosen one.
  if (auto* c = BoardController::Current<DragAnimalTaskController>()) c->Unlock(Target());
}

void AnimalDragDropItem::ReportMiss() {
  if (auto* c = BoardController::Current<DragAnimalTaskController>()) c->UnlockFail();
}

}  // namespace game
