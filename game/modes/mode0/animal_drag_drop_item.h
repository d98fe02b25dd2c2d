// AnimalDragDropItem: an animal card on the drag board, bound to its own target. It reports its
// drops to the scene's board controller, which judges them.
#pragma once

#include "engine/reactive/subscription_bag.h"
#include "engine/ui/image.h"

#include "game/content/animal_config.h"
#include "game/dragdrop/drag_drop_item.h"

namespace game {

class AnimalDragTarget;
class DragDropItemMatch;

class AnimalDragDropItem : public DragDropItem {
 public:
  AnimalDragTarget* Target() const { return _target.Get(); }
  void SetTarget(AnimalDragTarget* target) { _target = target; }

  /// Binds the piece to `data` (dropping any earlier binding) and shows its animal.
  void Setup(AnimalDragTarget* data, float sizeDeltaScaleUp = 1.f);
  /// Shows the animal and prepares the piece's drag and drop scales.
  void UpdateView(const AnimalConfigPtr& animalData);
  void HandleUnlocked(bool unlocked);
  void HandleUpdate(const AnimalConfigPtr& animalData) { UpdateView(animalData); }
  void HandleDropMatch();
  void HandleDropNotMatch();
  /// Shrinks the piece to its drop scale in 0.5 s (when it has a scale component).
  void StartSetInDragBoard();

  /// Template value: the piece's picture, a child element.
  void SetMainImage(engine::Image* image) { _mainImage = image; }
  engine::Image* MainImage() const { return _mainImage.Get(); }

 protected:
  void Start() override;
  void OnDestroyed() override;

 private:
  engine::SubscriptionBag _disposables;
  engine::Ref<AnimalDragTarget> _target;
  float _sizeDeltaScaleUp = 1.f;
  engine::Ref<DragDropItemMatch> _dragDropItemMatch;
  engine::SubscriptionBag _matchListeners;
  engine::Ref<engine::Image> _mainImage;
};

}  // namespace game
