/*
 * Gives each new place a random colour and later collects those colours, in target order, to paint
 * the finished animal's picture.
 */
#include "game/modes/mode2/drag_animal_part_color_task_controller.h"

#include "engine/core/engine.h"

#include "game/characters/animal_sound_and_animation_player.h"
#include "game/modes/mode2/painted_picture.h"

namespace game {

void DragAnimalPartColorTaskController::OnTargetCreated(PartTarget& target) {
  auto* place = dynamic_cast<AnimalPartColorDragTarget*>(&target);
  if (!place) return;
  engine::Color c = GetEngine().GetRandom().ColorHsv(0.f, 1.f, 0.5f, 1.f, 0.5f, 1.f);
  // Makes the colour opaque whatever alpha the generator returned.
  c.a = 1.f;
  place->color_.SetValue(c);
}

void DragAnimalPartColorTaskController::BeforeFinishedAnimal(
    AnimalSoundAndAnimationPlayer& player) {
  const AnimalConfigPtr& animal = LevelData().AnimalConfig;
  if (!animal) return;
  std::vector<engine::Color> colors;
  for (const auto& target : DragTargets()) {
    auto* place = dynamic_cast<AnimalPartColorDragTarget*>(target.Get());
    // White fills in for a place of another type, so that the list keeps one colour per target and
    // later entries do not shift.
    colors.push_back(place ? place->Color().Value() : engine::Color::White());
  }
  player.SetPicture(PaintedPicture(*animal, colors));
}

}  // namespace game
