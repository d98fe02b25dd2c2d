// What every game-mode scene lays out the same way: the location's background, the play area,
// the two sliding boards, the finished animal's player, the next button, the light effect, the
// cat and the dog, the sound toggle, the in-game menu and the flash. A mode's builder calls
// MakeBoards, puts its own content on the boards, then FinishBoardScene.
#pragma once

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

#include "game/framework/task_queue_game_controller.h"
#include "game/modes/board/board_controller.h"
#include "game/worldmap/load_next_map_level_on_game_completed.h"

#include <string>

namespace game::scenes {

/// The drop board at the left and the drag board at the right, at their play places.
inline constexpr engine::Vec2 kDropBoardSize{820.f, 700.f};
inline constexpr engine::Vec2 kDragBoardSize{600.f, 700.f};
/// Where the animal sits on the drop board (board-local, from its lower-left corner).
inline constexpr engine::Vec2 kAnimalPlace{410.f, 390.f};

struct BoardScene {
  engine::SceneObject* area = nullptr;  ///< the 1920x1080 design, centred on the screen
  engine::SceneObject* boards = nullptr;
  engine::Image* dropBoard = nullptr;
  engine::Image* dragBoard = nullptr;
  engine::Image* light = nullptr;
  /// Filled by FinishBoardScene: every board controller's characters, without the background
  /// image, which each mode lays out itself.
  BoardController::Characters characters;
};

/// The canvas, the background, the play area, the two boards and the light effect.
BoardScene MakeBoards(engine::Scene& scene);
/// Everything else: the player over the drop board, the boards' slide, the next button, the cat
/// with `catIntro`, the dog, the sound toggle, the in-game menu and the flash.
void FinishBoardScene(engine::Scene& scene, BoardScene& b, const std::string& catIntro);

/// A button showing `sprite`, with the click sound.
engine::Button& MakeButton(engine::SceneObject& parent, const std::string& name,
                           const std::string& sprite, engine::Vec2 center, engine::Vec2 size);

/// The task queue that runs the mode's levels, with the mode's loader below it; once the queue
/// is done the next location is opened.
template <class Loader>
void MakeGameController(engine::Scene& scene) {
  engine::SceneObject& controller = scene.CreateObject("GameController");
  controller.Add<TaskQueueGameController>();
  controller.Add<LoadNextMapLevelOnGameCompleted>();
  controller.CreateChild("TaskLoader").Add<Loader>();
}

}  // namespace game::scenes
