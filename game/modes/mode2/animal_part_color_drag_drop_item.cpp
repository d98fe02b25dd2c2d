/*
 * Keeps a piece's picture tinted by subscribing to its place's colour; a place of another type
 * leaves the picture's colour alone.
 */
#include "game/modes/mode2/animal_part_color_drag_drop_item.h"

#include "game/modes/mode2/animal_part_color_drag_target.h"

namespace game {

void AnimalPartColorDragDropItem::BindTarget(PartTarget& target) {
  auto* place = dynamic_cast<AnimalPartColorDragTarget*>(&target);
  if (!place) return;
  place->Color()
      .Subscribe([this](const engine::Color& c) {
        if (engine::Image* picture = MainImage()) picture->SetColor(c);
      })
      .KeepIn(_disposables);
}

}  // namespace game
