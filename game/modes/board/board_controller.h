// BoardController: the flow every game-mode board shares, whatever its targets and pieces are.
// A level runs: the cat's first-time introduction (kept per mode and location), the boards
// sliding in and the dog walking in, the mode's own board (BuildBoard), the idle hint after 10 s
// without a right drop, the completion view with the finished animal's player and the persistent
// unlock, the next button, and the dog walking out before LevelExited. The modes add what their
// board looks like and what a right drop means; everything here is theirs in common.
#pragma once

#include "engine/async/async_op.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/observable_value.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

#include "game/content/animal_config.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class DogAnimationController;
class CatAnimationController;
class AnimalSoundAndAnimationPlayer;
class DragDropItem;
class IdleHint;

class BoardController : public engine::Component {
 public:
  /// Seconds of counted board time after which the dog shows its waiting animation.
  static constexpr float waitTimeThresHold = 10.f;

  /// The scene values every board has, set by the scene builder.
  struct Characters {
    float referenceDesiredWidthSize = 570.f;   ///< width of the box the animal is fitted into
    float referenceDesiredHeightSize = 430.f;  ///< height of that box
    DogAnimationController* dogAnimationController = nullptr;
    CatAnimationController* catAnimationController = nullptr;
    engine::Button* nextButton = nullptr;
    engine::SceneObject* lightEffect = nullptr;
    AnimalSoundAndAnimationPlayer* animationSoundAndAnimationPlayer = nullptr;
    engine::Image* animalBackgroundImage = nullptr;
    engine::Image* animalFullImage = nullptr;
    IdleHint* idleHint = nullptr;  ///< the hand that shows the move when the child is stuck
  };

  /// A move the idle hint shows: from the piece that fits to its place, world positions.
  struct HintMove {
    engine::Vec2 from;
    engine::Vec2 to;
  };

  engine::ObservableValue<bool>& GameStarted() { return gameStarted_; }
  engine::ObservableValue<bool>& LevelCompleted() { return levelCompleted_; }
  engine::ObservableValue<bool>& NextLevelRequested() { return nextLevelRequested_; }
  engine::ObservableValue<bool>& LevelExited() { return levelExited_; }
  engine::ObservableValue<float>& WaitTime() { return waitTime_; }

  /// True until the cat's introduction has been played once for this mode and the selected
  /// location; kept in the prefs store under "<controller class>-<location>".
  bool IsFirstTimePlayThisMode() const;
  void SetIsFirstTimePlayThisMode(bool value);

  /// Resets the level's flags and the cat's count; the idle clock carries on.
  void Setup();
  /// A wrong drop: only the dog reacts.
  void UnlockFail();
  void HandleNextLevelButtonClicked();
  float ReferenceSizeDeltaScaleUp() const { return _referenceSizeDeltaScaleUp; }

  /// The board being played, if it is a T: the most recently created board controller still
  /// alive (one scene holds one). Pieces and level tasks both find their controller here.
  template <class T>
  static T* Current() {
    return dynamic_cast<T*>(CurrentRecord().Get());
  }

 protected:
  /// `className` names the controller in its first-play key.
  explicit BoardController(std::string className) : className_(std::move(className)) {}
  void ConfigureCharacters(const Characters& def);

  /// The subscriptions of the shared flow, then the dog to its entry point.
  /// Records this board as the one being played (a derived board that adds OnCreated calls it).
  void OnCreated() override { CurrentRecord() = this; }
  void Start() override;

  /// Stops a running start sequence and starts it afresh: introduction, walk-in, BuildBoard.
  void StartLevel();
  /// The mode's board, built once the dog stands at its play place and GameStarted is true.
  virtual engine::AsyncOp<> BuildBoard() = 0;
  /// The drop board's own part of the completion view: shown while `visible`.
  virtual void ShowDropBoard(bool visible) = 0;
  /// The animal whose flag a completed level stores (null: none).
  virtual AnimalConfigPtr LevelAnimal() const = 0;
  /// Called on completion just before the finished animal's player is shown.
  virtual void BeforeFinishedAnimal(AnimalSoundAndAnimationPlayer&) {}
  /// Calls `f` for every piece of the level, on the board or waiting.
  virtual void ForEachPiece(const std::function<void(DragDropItem&)>& f) = 0;
  /// The move the idle hint shows now: the piece the child most likely places next, on the drag
  /// board, and its place (none: no hint).
  virtual std::optional<HintMove> NextHintMove() const = 0;

  /// Shows `animal`'s full picture fitted into the box, sizes the background to it and hands the
  /// animal to the player; returns the fit factor (1 without a picture).
  float FitAnimal(const AnimalConfigPtr& animal);
  /// A right drop: the idle clock back to 0, the dog's cheer, every third time the cat's.
  void CountRightDrop();
  /// Hides the player, the next button and the light effect; removes both pictures and disables
  /// the background image (and the full image when `disableFullImage`).
  void ClearPictures(bool disableFullImage);

  /// Destroys the scene object of every live entry and empties the list.
  template <class T>
  static void DestroyAll(std::vector<engine::Ref<T>>& list) {
    for (auto& entry : list)
      if (entry) engine::SceneObject::Destroy(&entry->Object());
    list.clear();
  }

  engine::Image* AnimalBackgroundImage() const { return _animalBackgroundImage.Get(); }
  engine::Image* AnimalFullImage() const { return _animalFullImage.Get(); }

  float _referenceDesiredWidthSize = 570.f;
  float _referenceDesiredHeightSize = 430.f;
  float _referenceSizeDeltaScaleUp = 1.f;
  float _correctCountForCatApear = 0.f;

 private:
  static engine::Ref<BoardController>& CurrentRecord() {
    return engine::Engine::Current().RunState<engine::Ref<BoardController>>();
  }
  engine::AsyncOp<> DelayForGameStart();
  engine::AsyncOp<> DelayForLevelExited();
  void ShowCompletion(bool completed);
  /// The idle hint's frame: shows it when due and no finger is down, counts down its return.
  void StepHint(float deltaTime);
  /// Hides the hint; `again`: it is due again after an idle period without a touch.
  void StopHint(bool again);
  std::string FirstPlayKey() const;

  std::string className_;
  engine::Ref<DogAnimationController> _dogAnimationController;
  engine::Ref<CatAnimationController> _catAnimationController;
  engine::Ref<engine::Button> _nextButton;
  engine::Ref<engine::SceneObject> _lightEffect;
  engine::Ref<AnimalSoundAndAnimationPlayer> _animationSoundAndAnimationPlayer;
  engine::Ref<engine::Image> _animalBackgroundImage;
  engine::Ref<engine::Image> _animalFullImage;
  engine::Ref<IdleHint> idleHint_;
  bool hintDue_ = false;      ///< the idle response fired: show the hint once no finger is down
  float hintAgainIn_ = -1.f;  ///< seconds until a hint stopped by a touch is due again (< 0: no)

  engine::ObservableValue<bool> gameStarted_{false};
  engine::ObservableValue<bool> levelCompleted_{false};
  engine::ObservableValue<bool> nextLevelRequested_{false};
  engine::ObservableValue<bool> levelExited_{false};
  engine::ObservableValue<float> waitTime_{0.f};
};

}  // namespace game
