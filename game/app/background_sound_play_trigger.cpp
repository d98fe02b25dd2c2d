/*
 * Passes the component's clip and volume to the shared music player on activation; without a
 * player, nothing happens.
 */
#include "game/app/background_sound_play_trigger.h"

#include "game/app/background_sound_player.h"

namespace game {

void BackgroundSoundPlayTrigger::OnActivated() {
  BackgroundSoundPlayer* player = BackgroundSoundPlayer::Instance();
  if (!player) return;
  player->PlaySound(_clip);
  player->SetVolume(_volume);
}

}  // namespace game
