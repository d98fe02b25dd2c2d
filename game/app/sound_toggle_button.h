// SoundToggleButton: shows the mute setting in an image and flips it when the button on its
// own object is clicked. Every toggle in every scene shows the same global state.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/sprite.h"
#include "engine/ui/image.h"

namespace game {

class SoundToggleButton : public engine::Component {
 public:
  /// Editor data: the image that shows the state and its two pictures.
  void Configure(engine::Image* image, engine::SpritePtr soundOnSprite,
                 engine::SpritePtr soundOffSprite);

 protected:
  void Start() override;

 private:
  engine::Ref<engine::Image> _image;
  engine::SpritePtr _soundOnSprite;
  engine::SpritePtr _soundOffSprite;
};

}  // namespace game
