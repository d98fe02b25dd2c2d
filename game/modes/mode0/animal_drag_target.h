// AnimalDragTarget: an animal's picture on the drop board, a flat silhouette until the right piece
// is dropped on it and in its own colours afterwards.
#pragma once

#include "engine/core/component.h"
#include "engine/reactive/observable_value.h"
#include "engine/render/draw_list.h"
#include "engine/ui/image.h"

#include "game/content/animal_config.h"

namespace game {

class AnimalDragTarget : public engine::Component {
 public:
  /// The animal shown; starts empty.
  engine::ObservableValue<AnimalConfigPtr>& AnimalData() { return animalData_; }
  /// True once the right piece was dropped here; starts false and never goes back.
  engine::ObservableValue<bool>& Unlocked() { return unlocked_; }

  /// Shows `input`, its picture at native size times `sizeDeltaScaleUp`.
  void Setup(AnimalConfigPtr input, float sizeDeltaScaleUp = 1.f);
  void UpdateView(const AnimalConfigPtr& animalData, float sizeDeltaScaleUp = 1.f);

  /// Template values.
  void SetMainImage(engine::Image* image) { _mainImage = image; }
  void SetFillColorMaterial(engine::Material material) { _fillColorMat = material; }
  engine::Image* MainImage() const { return _mainImage.Get(); }

 protected:
  /// Subscribes the look to Unlocked for the target's lifetime, so that the target is a
  /// silhouette from its very first frame (the answer never shows before the right drop).
  void OnCreated() override;

 private:
  engine::Material _fillColorMat = engine::Material::Silhouette;
  engine::ObservableValue<AnimalConfigPtr> animalData_{nullptr};
  engine::ObservableValue<bool> unlocked_{false};
  engine::Ref<engine::Image> _mainImage;
};

}  // namespace game
