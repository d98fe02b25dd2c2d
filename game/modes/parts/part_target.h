// PartTarget: the place of one part on the animal, drawn at the part's position on the animal's
// background picture. While it waits for its piece it shows the content's place picture (a shape
// that stands out from the drop board); the modes differ only in how the placed part looks, and
// in how a place without a place picture waits (ShowUnlocked).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reactive/observable_value.h"
#include "engine/ui/image.h"

#include "game/content/animal_part_config.h"

namespace game {

class PartTarget : public engine::Component {
 public:
  /// The part shown (a record of the animal's content asset); starts empty.
  const engine::ObservableValue<const AnimalPartConfig*>& AnimalPartData() const {
    return animalPartData_;
  }
  /// True once the right piece was dropped here; starts false and never goes back.
  engine::ObservableValue<bool>& Unlocked() { return unlocked_; }

  /// Shows `input` and moves the place onto the background (see UpdateView).
  void Setup(const AnimalPartConfig* input, engine::SceneObject* backgroundRectTransform,
             float sizeDeltaScaleUp = 1.f);
  /// The picture at its picture size times `sizeDeltaScaleUp`; the place's pivot at the part's
  /// position times `sizeDeltaScaleUp` from the background's lower-left corner. Without a part or
  /// a background the place keeps where its template put it.
  void UpdateView(const AnimalPartConfig* animalPartData,
                  engine::SceneObject* backgroundRectTransform, float sizeDeltaScaleUp = 1.f);

  /// The picture this place and its piece show for `part`.
  virtual engine::SpritePtr Picture(const AnimalPartConfig& part) const { return part.Sprite(); }

  /// Template value: the place's picture.
  void SetMainImage(engine::Image* image) { _mainImage = image; }
  engine::Image* MainImage() const { return _mainImage.Get(); }

 protected:
  /// Subscribes the look to Unlocked for the place's lifetime, so that the place is drawn
  /// waiting from its very first frame.
  void OnCreated() override;
  /// Draws the picture (Picture's sprite) as the placed part (true), or as a waiting place whose
  /// part has no place picture (false).
  virtual void ShowUnlocked(engine::Image& picture, bool unlocked) = 0;

 private:
  /// The place picture while waiting, else Picture's sprite drawn by ShowUnlocked.
  void Redraw(const AnimalPartConfig* part);

  engine::ObservableValue<const AnimalPartConfig*> animalPartData_{nullptr};
  engine::ObservableValue<bool> unlocked_{false};
  engine::Ref<engine::Image> _mainImage;
};

}  // namespace game
