/*
 * Draws a part's place and positions it on the animal's background. Setup stores the part and lays
 * the place out; a later change of unlocked_ redraws it through the subscription made in
 * OnCreated, without resizing or moving it.
 */
#include "game/modes/parts/part_target.h"

#include "engine/core/scene_object.h"
#include "engine/ui/focusable.h"

namespace game {

void PartTarget::OnCreated() {
  KeepIn(unlocked_.Subscribe([this](const bool& unlocked) {
    Redraw(animalPartData_.Value());
    // A filled place is no longer one the focus stops at.
    if (!_mainImage) return;
    if (auto* focus = _mainImage->Object().Get<engine::Focusable>()) focus->SetEnabled(!unlocked);
  }),
         *this);
}

void PartTarget::Redraw(const AnimalPartConfig* part) {
  if (!_mainImage) return;
  const bool unlocked = unlocked_.Value();
  const engine::SpritePtr place = part ? part->PlaceSprite() : nullptr;
  if (!unlocked && place) {
    // The content's place picture carries its own look.
    _mainImage->SetSprite(place);
    _mainImage->SetMaterial(engine::Material::Default);
    _mainImage->SetColor(engine::Color::White());
    // Returning here keeps ShowUnlocked from restyling the place picture.
    return;
  }
  _mainImage->SetSprite(part ? Picture(*part) : nullptr);
  ShowUnlocked(*_mainImage, unlocked);
}

void PartTarget::Setup(const AnimalPartConfig* input, engine::SceneObject* backgroundRectTransform,
                       float sizeDeltaScaleUp) {
  animalPartData_.SetValue(input);
  UpdateView(animalPartData_.Value(), backgroundRectTransform, sizeDeltaScaleUp);
}

void PartTarget::UpdateView(const AnimalPartConfig* animalPartData,
                            engine::SceneObject* backgroundRectTransform, float s) {
  if (_mainImage) {
    Redraw(animalPartData);
    // The size starts again from the picture's own, so a repeated UpdateView does not multiply the
    // scale twice.
    _mainImage->SizeToPicture();
    auto& t = _mainImage->GetTransform();
    t.SetSize(t.Size() * s);
  }
  if (!animalPartData || !backgroundRectTransform) return;
  const engine::Transform& background = backgroundRectTransform->GetTransform();
  const engine::Vec2 size = background.Size();
  const engine::Vec2 p = animalPartData->Position();
  // Shifts the origin from the lower-left corner to the centre: with s = 2, p = (100, 50) and a
  // 600 by 400 background, local is (200 - 300, 100 - 200) = (-100, -100).
  const engine::Vec2 local{p.x * s - size.x * 0.5f, p.y * s - size.y * 0.5f};
  GetTransform().SetPosition(background.ToWorldPoint(local));
}

}  // namespace game
