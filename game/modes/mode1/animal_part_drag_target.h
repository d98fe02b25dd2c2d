// AnimalPartDragTarget: a mode 1 place, the content's place picture (a white shape where the
// part has none) until its piece is dropped on it and the part in its own colours afterwards.
#pragma once

#include "engine/render/draw_list.h"

#include "game/modes/parts/part_target.h"

namespace game {

class AnimalPartDragTarget : public PartTarget {
 public:
  /// Template value: the material of a waiting place.
  void SetFillWhiteMaterial(engine::Material material) { _fillWhiteMat = material; }

 protected:
  void ShowUnlocked(engine::Image& picture, bool unlocked) override {
    picture.SetMaterial(unlocked ? engine::Material::Default : _fillWhiteMat);
  }

 private:
  engine::Material _fillWhiteMat = engine::Material::WhiteFill;
};

}  // namespace game
