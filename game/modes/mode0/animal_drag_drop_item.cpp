#include "game/modes/mode0/animal_drag_drop_item.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include "game/dragdrop/drag_drop_item_match.h"
#include "game/dragdrop/drag_drop_item_match_by_distance_to_target.h"
#include "game/dragdrop/drag_drop_item_scale.h"
#include "game/modes/mode0/animal_drag_target.h"
#include "game/modes/mode0/drag_animal_task_controller.h"

#include <algorithm>

namespace game {

void AnimalDragDropItem::Setup(AnimalDragTarget* data, float sizeDeltaScaleUp) {
  _sizeDeltaScaleUp = sizeDeltaScaleUp;
  _disposables.Dispose();
  _target = data;
  if (data) {
    data->AnimalData()
        .Subscribe([this](const AnimalConfigPtr& a) { HandleUpdate(a); })
        .AddTo(_disposables);
    data->Unlocked().Subscribe([this](const bool& u) { HandleUnlocked(u); }).AddTo(_disposables);
  }
  if (auto* matcher = Get<DragDropItemMatchByDistanceToTarget>()) {
    matcher->dragTargetTransform = data ? &data->Object() : nullptr;
  }
}

void AnimalDragDropItem::UpdateView(const AnimalConfigPtr& animalData) {
  if (!_mainImage) return;
  _mainImage->SetSprite(animalData ? animalData->FullSprite() : nullptr);
  _mainImage->SizeToPicture();
  const engine::Vec2 native = _mainImage->GetTransform().Size();
  _mainImage->GetTransform().SetSize(native * _sizeDeltaScaleUp);
  auto* scale = Get<DragDropItemScale>();
  if (!scale || native.x <= 0.f || native.y <= 0.f) return;
  const engine::Vec2 slot = GetTransform().Size();
  const float k = std::min(slot.x / native.x, slot.y / native.y);
  scale->SetupScale(1.f, k / _sizeDeltaScaleUp);
}

void AnimalDragDropItem::HandleUnlocked(bool unlocked) {
  if (unlocked) Object().SetActive(false);
}

void AnimalDragDropItem::HandleDropMatch() {
  if (!IsOnDragBoard().Value()) return;
  if (auto* c = engine::Engine::Current().Scenes().FindComponent<DragAnimalTaskController>()) {
    c->Unlock(Target());
  }
}

void AnimalDragDropItem::HandleDropNotMatch() {
  if (!IsOnDragBoard().Value()) return;
  if (auto* c = engine::Engine::Current().Scenes().FindComponent<DragAnimalTaskController>()) {
    c->UnlockFail();
  }
}

void AnimalDragDropItem::StartSetInDragBoard() {
  if (auto* scale = Get<DragDropItemScale>()) scale->ForceScalingBack();
}

void AnimalDragDropItem::Start() {
  _dragDropItemMatch = Get<DragDropItemMatch>();
  if (!_dragDropItemMatch) return;
  _dragDropItemMatch->onDropMatch().Subscribe([this] { HandleDropMatch(); }).AddTo(_matchListeners);
  _dragDropItemMatch->onDropNotMatch()
      .Subscribe([this] { HandleDropNotMatch(); })
      .AddTo(_matchListeners);
}

void AnimalDragDropItem::OnDestroyed() {
  _matchListeners.Dispose();
  _disposables.Dispose();
}

}  // namespace game
