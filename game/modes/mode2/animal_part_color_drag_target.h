// AnimalPartColorDragTarget: a mode 2 place. It shows the content's place picture (the paint
// variant untinted where the part has none) until its piece is dropped on it, then the paint
// variant tinted with the part's colour.
#pragma once

#include "engine/core/math.h"

#include "game/modes/parts/part_target.h"

namespace game {

class DragAnimalPartColorTaskController;

class AnimalPartColorDragTarget : public PartTarget {
 public:
  /// The part's colour: (0, 0, 0, 0) until the board sets it once, right after Setup. The place
  /// reads it only when Unlocked changes.
  const engine::ObservableValue<engine::Color>& Color() const { return color_; }

  /// The paint variant where the content has one.
  engine::SpritePtr Picture(const AnimalPartConfig& part) const override {
    return part.PaintSprite() ? part.PaintSprite() : part.Sprite();
  }

 protected:
  void ShowUnlocked(engine::Image& picture, bool unlocked) override {
    picture.SetColor(unlocked ? color_.Value() : engine::Color::White());
  }

 private:
  friend class DragAnimalPartColorTaskController;
  engine::ObservableValue<engine::Color> color_{engine::Color{0.f, 0.f, 0.f, 0.f}};
};

}  // namespace game
