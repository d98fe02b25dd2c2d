// AnimalPreview: one animal button of the location panel. Shows the animal in its own colours
// when it has been completed in the current mode, as a black silhouette otherwise.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reactive/observable.h"
#include "engine/reactive/observable_value.h"
#include "engine/ui/image.h"

#include "game/content/animal_config.h"

#include <memory>
#include <string>

namespace game {

class AnimalPreview : public engine::Component {
 public:
  using AnimalPtr = std::shared_ptr<const AnimalConfig>;

  void Configure(engine::Image* mainImage) { _mainImage = mainImage; }

  engine::ObservableValue<bool>& Unlocked() { return unlocked_; }
  engine::ObservableValue<AnimalPtr>& Animal() { return _animalConfig; }

  /// Taps on the button of this object.
  engine::Observable<> OnClickAsObservable() const;
  /// The same taps, as the AnimalId shown at the moment of the tap.
  engine::Observable<std::string> OnSelectAnimalAsObservable() const;

 protected:
  void OnCreated() override;

 private:
  engine::Ref<engine::Image> _mainImage;
  engine::ObservableValue<bool> unlocked_{false};
  engine::ObservableValue<AnimalPtr> _animalConfig{nullptr};
};

}  // namespace game
