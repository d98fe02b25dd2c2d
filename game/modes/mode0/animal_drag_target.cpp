/*
 * Shows an animal's picture at a given scale and switches its material between silhouette and own
 * colours as the unlocked value changes.
 */
#include "game/modes/mode0/animal_drag_target.h"

#include "engine/core/scene_object.h"

namespace game {

void AnimalDragTarget::OnCreated() {
  KeepIn(unlocked_.Subscribe([this](const bool& unlocked) {
    if (_mainImage) {
      _mainImage->SetMaterial(unlocked ? engine::Material::Default : _fillColorMat);
    }
  }),
         *this);
}

void AnimalDragTarget::Setup(AnimalConfigPtr input, float sizeDeltaScaleUp) {
  animalData_.SetValue(std::move(input));
  UpdateView(animalData_.Value(), sizeDeltaScaleUp);
}

void AnimalDragTarget::UpdateView(const AnimalConfigPtr& animalData, float sizeDeltaScaleUp) {
  if (!_mainImage) return;
  _mainImage->SetSprite(animalData ? animalData->FullSprite() : nullptr);
  // Back to the picture's own size before scaling, so repeated calls do not compound: 200 wide at
  // 0.5 gives 100 every time.
  _mainImage->SizeToPicture();
  auto& t = _mainImage->GetTransform();
  t.SetSize(t.Size() * sizeDeltaScaleUp);
}

}  // namespace game
