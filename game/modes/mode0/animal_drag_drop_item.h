// AnimalDragDropItem: an animal card on the drag board, bound to its own target. It reports its
// drops to the scene's board controller, which judges them.
#pragma once

#include "game/content/animal_config.h"
#include "game/modes/board/board_piece.h"

namespace game {

class AnimalDragTarget;

class AnimalDragDropItem : public BoardPiece {
 public:
  AnimalDragTarget* Target() const { return target_.Get(); }

  /// Binds the piece to `data` (dropping any earlier binding) and shows its animal.
  void Setup(AnimalDragTarget* data, float sizeDeltaScaleUp = 1.f);
  /// Shows the animal and prepares the piece's drag and drop scales.
  void UpdateView(const AnimalConfigPtr& animalData);
  void HandleUpdate(const AnimalConfigPtr& animalData) { UpdateView(animalData); }

 protected:
  void ReportMatch() override;
  void ReportMiss() override;

 private:
  engine::Ref<AnimalDragTarget> target_;
};

}  // namespace game
