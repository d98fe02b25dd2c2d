/*
 * Shows the shared mute setting and flips it on a click. The click handler leaves the picture
 * alone; the picture changes through the subscription to the setting.
 */
#include "game/app/sound_toggle_button.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"

#include "game/app/sound_config.h"

namespace game {

void SoundToggleButton::Configure(engine::Image* image, engine::SpritePtr soundOnSprite,
                                  engine::SpritePtr soundOffSprite) {
  _image = image;
  _soundOnSprite = std::move(soundOnSprite);
  _soundOffSprite = std::move(soundOffSprite);
}

void SoundToggleButton::Start() {
  engine::KeepIn(SoundConfig::IsMute().Subscribe([this](const bool& muted) {
    if (_image) _image->SetSprite(muted ? _soundOffSprite : _soundOnSprite);
  }),
                 *this);
  // Without a button on this object, the picture still follows the setting.
  if (auto* button = Get<engine::Button>())
    engine::KeepIn(button->OnClick().Subscribe([] { SoundConfig::Switch(); }), *this);
}

}  // namespace game
