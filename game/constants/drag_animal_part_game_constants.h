// Timing constants shared by the game modes and the characters, in seconds of game time.
#pragma once

namespace game {

class DragAnimalPartGameConstants {
 public:
  /// The dog's walk-out; the board controllers' exit wait.
  static constexpr float DogMoveOutTime = 3.0f;
  /// The dog's walk-in; the board controllers' wait after it.
  static constexpr float DogMoveInTime = 1.5f;
  /// The cat's move in and out; the controllers' wait after the cat appears.
  static constexpr float CatAppearTime = 0.69f;
  /// The controllers' wait after the cat hides; the cat's return move after a cheer.
  static constexpr float CatHideTime = 1.0f;
  /// Length of the cat's introduction talk.
  static constexpr float CatEnterGameTalkTime = 9.6f;
  /// The cat's pause during a cheer.
  static constexpr float CatKeepAppearOnCorrect = 1.0f;
  /// Right drops of a level per cheer of the cat.
  static constexpr int MinCorrectForCatAppear = 3;
  /// Chance of the cheer once the count is reached.
  static constexpr float CatAppearChance = 1.0f;
  /// Modes 1 and 2: the assembled animal is shown before the shake.
  static constexpr float AnimalPartDelayBeforeFly = 2.0f;
  /// Modes 1 and 2: the parts' flight to the slots, and the wait after it.
  static constexpr float AnimalPartStartFlyTime = 1.0f;
  /// Modes 1 and 2: length of the shake.
  static constexpr float AnimalOriginStartShakeTime = 3.0f;
  /// The curtain's minimum open time; the wait before a switch behind the curtain.
  static constexpr float MinOpenLoadingTime = 2.0f;
  /// Wait between the curtain's closing animation and hiding it.
  static constexpr float CloseLoadingTime = 2.0f;
  /// The player figure's walk on the world map.
  static constexpr float MoveTimeWhenChangeLocationOnWorldMap = 1.0f;
};

}  // namespace game
