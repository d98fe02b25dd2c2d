#include "game/modes/parts/part_target.h"

#include "engine/core/scene_object.h"
#include "engine/ui/focusable.h"

namespace game {

void PartTarget::OnCreated() {
  KeepIn(unlocked_.Subscribe([this](const bool& unlocked) {
    if (!_mainImage) return;
    ShowUnlocked(*_mainImage, unlocked);
    // A filled place is no longer one the focus stops at.
    if (auto* focus = _mainImage->Object().Get<engine::Focusable>()) focus->SetEnabled(!unlocked);
  }),
         *this);
}

void PartTarget::Setup(const AnimalPartConfig* input, engine::SceneObject* backgroundRectTransform,
                       float sizeDeltaScaleUp) {
  animalPartData_.SetValue(input);
  UpdateView(animalPartData_.Value(), backgroundRectTransform, sizeDeltaScaleUp);
}

void PartTarget::UpdateView(const AnimalPartConfig* animalPartData,
                            engine::SceneObject* backgroundRectTransform, float s) {
  if (_mainImage) {
    _mainImage->SetSprite(animalPartData ? Picture(*animalPartData) : nullptr);
    _mainImage->SizeToPicture();
    auto& t = _mainImage->GetTransform();
    t.SetSize(t.Size() * s);
  }
  if (!animalPartData || !backgroundRectTransform) return;
  const engine::Transform& background = backgroundRectTransform->GetTransform();
  const engine::Vec2 size = background.Size();
  const engine::Vec2 p = animalPartData->Position();
  const engine::Vec2 local{p.x * s - size.x * 0.5f, p.y * s - size.y * 0.5f};
  GetTransform().SetPosition(background.ToWorldPoint(local));
}

}  // namespace game
