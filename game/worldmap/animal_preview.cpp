#include "game/worldmap/animal_preview.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"

namespace game {

engine::Observable<> AnimalPreview::OnClickAsObservable() const {
  auto* button = Get<engine::Button>();
  return button ? button->OnClick() : engine::Observable<>();
}

engine::Observable<std::string> AnimalPreview::OnSelectAnimalAsObservable() const {
  engine::Ref<const AnimalPreview> self(this);
  return engine::Observable<std::string>::Create(
      [self, clicks = OnClickAsObservable()](const std::function<void(const std::string&)>& fn) {
        return clicks.Subscribe([self, fn] {
          const AnimalPtr& animal = self ? self->_animalConfig.Value() : AnimalPtr();
          fn(animal ? animal->AnimalId() : std::string());
        });
      });
}

// Subscribed as soon as the preview exists, so that a page never shows for a frame with blank
// cards before the values set right after its creation arrive.
void AnimalPreview::OnCreated() {
  engine::KeepIn(unlocked_.Subscribe([this](const bool& unlocked) {
    if (_mainImage)
      _mainImage->SetColor(unlocked ? engine::Color::White() : engine::Color::Black());
  }),
                 *this);
  engine::KeepIn(_animalConfig.Subscribe([this](const AnimalPtr& animal) {
    if (_mainImage) _mainImage->SetSprite(animal ? animal->FullSprite() : nullptr);
  }),
                 *this);
}

}  // namespace game
