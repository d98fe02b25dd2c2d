// DragAnimalTaskController: runs the mode 0 board, one level per task: the intro (the cat on the
// first visit of the mode to the location, then the dog walking in), the board with the chosen
// animal's silhouette and four cards, the judging of every drop, the completion view and the exit.
#pragma once

#include "engine/core/component.h"
#include "engine/core/template.h"
#include "engine/reactive/observable_value.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

#include "game/modes/mode0/animal_drag_drop_item.h"
#include "game/modes/mode0/animal_drag_target.h"
#include "game/modes/mode0/drag_animal_task_data.h"

#include <vector>

namespace game {

class DogAnimationController;
class CatAnimationController;
class AnimalSoundAndAnimationPlayer;

class DragAnimalTaskController : public engine::Component {
 public:
  /// Seconds of counted board time after which the dog shows its waiting animation.
  static constexpr float waitTimeThresHold = 10.f;

  /// Scene values, set by the scene builder.
  struct Def {
    float referenceDesiredWidthSize = 570.f;   ///< width of the box every picture is fitted into
    float referenceDesiredHeightSize = 430.f;  ///< height of that box
    engine::SceneObject* dragTargetContainer = nullptr;  ///< parent of the targets (drop board)
    engine::SceneObject* dragItemContainer = nullptr;    ///< parent of the pieces (drag board)
    engine::Template<AnimalDragTarget> animalDragTargetTemplate;
    engine::Template<AnimalDragDropItem> animalDragDropItemTemplate;
    DogAnimationController* dogAnimationController = nullptr;
    CatAnimationController* catAnimationController = nullptr;
    engine::Button* nextButton = nullptr;
    engine::SceneObject* lightEffect = nullptr;
    AnimalSoundAndAnimationPlayer* animationSoundAndAnimationPlayer = nullptr;
    engine::Image* animalBackgroundImage = nullptr;
    engine::Image* animalFullImage = nullptr;
  };
  void Configure(const Def& def);

  engine::ObservableValue<bool>& GameStarted() { return _gameStarted; }
  engine::ObservableValue<bool>& LevelCompleted() { return _levelCompleted; }
  engine::ObservableValue<bool>& NextLevelRequested() { return _nextLevelRequested; }
  engine::ObservableValue<bool>& LevelExited() { return _levelExited; }
  engine::ObservableValue<float>& WaitTime() { return _waitTime; }

  /// True until the cat's intro has been played once for this mode and the selected location;
  /// kept in the prefs store under "DragAnimalTaskController-<location>".
  bool IsFirstTimePlayThisMode() const;
  void SetIsFirstTimePlayThisMode(bool value);

  void LoadLevel(DragAnimalTaskData data);
  void Clear();
  void Setup();
  void SetupChoosenOneAnimal(const AnimalConfigPtr& data);
  void SetupAnimal(const AnimalConfigPtr& data);
  /// A piece was dropped on `dragTarget`: right when it is the chosen animal's target.
  void Unlock(AnimalDragTarget* dragTarget);
  /// A piece was dropped elsewhere.
  void UnlockFail();
  void HandleNextLevelButtonClicked();

  const std::vector<engine::Ref<AnimalDragTarget>>& DragTargets() const { return _dragTargets; }
  const std::vector<engine::Ref<AnimalDragDropItem>>& DragItems() const { return _dragItems; }
  AnimalDragTarget* ChosenOne() const { return _chosenOne.Get(); }
  float ReferenceSizeDeltaScaleUp() const { return _referenceSizeDeltaScaleUp; }

 protected:
  void Start() override;

 private:
  engine::AsyncOp<> DelayForGameStart();
  engine::AsyncOp<> DelayForLevelExited();
  void ShowCompletion(bool completed);
  static std::string FirstPlayKey();

  float _referenceDesiredWidthSize = 570.f;
  float _referenceDesiredHeightSize = 430.f;
  float _referenceSizeDeltaScaleUp = 1.f;
  float _correctCountForCatApear = 0.f;
  DragAnimalTaskData _levelData;
  bool _hasLevelData = false;
  std::vector<engine::Ref<AnimalDragTarget>> _dragTargets;
  engine::Ref<AnimalDragTarget> _chosenOne;
  std::vector<engine::Ref<AnimalDragDropItem>> _dragItems;
  engine::Ref<engine::SceneObject> _dragTargetContainer;
  engine::Ref<engine::SceneObject> _dragItemContainer;
  engine::Template<AnimalDragTarget> _animalDragTargetTemplate;
  engine::Template<AnimalDragDropItem> _animalDragDropItemTemplate;
  engine::Ref<DogAnimationController> _dogAnimationController;
  engine::Ref<CatAnimationController> _catAnimationController;
  engine::Ref<engine::Button> _nextButton;
  engine::Ref<engine::SceneObject> _lightEffect;
  engine::Ref<AnimalSoundAndAnimationPlayer> _animationSoundAndAnimationPlayer;
  engine::Ref<engine::Image> _animalBackgroundImage;
  engine::Ref<engine::Image> _animalFullImage;

  engine::ObservableValue<bool> _gameStarted{false};
  engine::ObservableValue<bool> _levelCompleted{false};
  engine::ObservableValue<bool> _nextLevelRequested{false};
  engine::ObservableValue<bool> _levelExited{false};
  engine::ObservableValue<float> _waitTime{0.f};
};

}  // namespace game
