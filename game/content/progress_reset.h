// ProgressReset: starts a mode, or the whole game, over for a younger child. Removes the stored
// progress keys and saves at once; settings (sound, volumes, reduced motion, the switch) stay.
//
// One mode (its game-mode scene name, "Game_Mode_0" ...): every "animal_unlocked:<mode>_..." key
// and the first-play flags of that mode's board ("<ControllerClass>-<MapId>"), so its cat
// introduces it again. All: those of the three modes, every "world_unlocked:..." key and
// "SelectedLocationKey".
#pragma once

#include <string>

namespace game {

class ProgressReset {
 public:
  /// Removes the keys of `gameModeScene`; returns how many were removed (0 for a scene that is
  /// not a game mode).
  static int Mode(const std::string& gameModeScene);
  /// Removes every progress key; returns how many.
  static int All();

  ProgressReset() = delete;
};

}  // namespace game
