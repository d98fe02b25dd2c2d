// Scene names and start-up constants shared by the whole game.
#pragma once

#include <array>
#include <string_view>

namespace game {

class AppConstants {
 public:
  /// The five scenes, by value; their names are the scene names the engine knows.
  enum class Scenes {
    Main_Menu = 0,
    World_Map = 1,
    Game_Mode_0 = 2,
    Game_Mode_1 = 3,
    Game_Mode_2 = 4
  };

  static constexpr std::array<std::string_view, 5> kSceneNames = {
      "Main_Menu", "World_Map", "Game_Mode_0", "Game_Mode_1", "Game_Mode_2"};
  /// The scene name of an enumeration value.
  static constexpr std::string_view SceneName(Scenes s) { return kSceneNames[static_cast<int>(s)]; }

  static constexpr const char* DefaultGameModeSceneName = "Game_Mode_0";
  /// Seconds of game time the task-queue game controller waits before loading its tasks.
  static constexpr double DelayOnStart = 2.0;
  static constexpr const char* DefaultWorldMap = "Map_Home";
  /// The game's name as people read it (the window's title) and its folder name (the data folder,
  /// the installed content), given to the engine through its configuration.
  static constexpr const char* GameTitle = "Puzzle Zoo";
  static constexpr const char* GameFolderName = "puzzlezoo";
};

}  // namespace game
