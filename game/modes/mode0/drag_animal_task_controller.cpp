#include "game/modes/mode0/drag_animal_task_controller.h"

#include "engine/async/awaitables.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/operators.h"
#include "engine/store/prefs_store.h"

#include "game/characters/animal_sound_and_animation_player.h"
#include "game/characters/board_backgrounds.h"
#include "game/characters/cat_animation_controller.h"
#include "game/characters/dog_animation_controller.h"
#include "game/characters/drag_animal_part_game_constants.h"
#include "game/content/asset_unlocker.h"
#include "game/content/world_map_controller.h"

namespace game {

namespace {
using C = DragAnimalPartGameConstants;

void SetActive(engine::SceneObject* o, bool active) {
  if (o) o->SetActive(active);
}
}  // namespace

void DragAnimalTaskController::Configure(const Def& def) {
  _referenceDesiredWidthSize = def.referenceDesiredWidthSize;
  _referenceDesiredHeightSize = def.referenceDesiredHeightSize;
  _dragTargetContainer = def.dragTargetContainer;
  _dragItemContainer = def.dragItemContainer;
  _animalDragTargetTemplate = def.animalDragTargetTemplate;
  _animalDragDropItemTemplate = def.animalDragDropItemTemplate;
  _dogAnimationController = def.dogAnimationController;
  _catAnimationController = def.catAnimationController;
  _nextButton = def.nextButton;
  _lightEffect = def.lightEffect;
  _animationSoundAndAnimationPlayer = def.animationSoundAndAnimationPlayer;
  _animalBackgroundImage = def.animalBackgroundImage;
  _animalFullImage = def.animalFullImage;
}

std::string DragAnimalTaskController::FirstPlayKey() {
  return "DragAnimalTaskController-" + WorldMapController::SelectedWorldMap();
}

bool DragAnimalTaskController::IsFirstTimePlayThisMode() const {
  return engine::Prefs().GetInt(FirstPlayKey(), 0) == 0;
}

void DragAnimalTaskController::SetIsFirstTimePlayThisMode(bool value) {
  engine::Prefs().SetInt(FirstPlayKey(), value ? 0 : 1);
  engine::Prefs().Save();
}

void DragAnimalTaskController::Start() {
  AddTo(GetEngine().EveryUpdate().Subscribe([this](const engine::Unit&) {
    if (_gameStarted.Value()) {
      _waitTime.SetValue(_waitTime.Value() + static_cast<float>(GetEngine().GetTime().DeltaTime()));
    }
  }),
        *this);
  auto waiting = engine::DistinctUntilChanged(
      engine::Select(_waitTime, [](const float& t) { return t >= waitTimeThresHold; }));
  AddTo(waiting.Subscribe([this](const bool& wait) {
    if (_levelCompleted.Value() || !_dogAnimationController) return;
    if (wait) {
      _dogAnimationController->PlayWait();
    } else {
      _dogAnimationController->StopWait();
    }
  }),
        *this);
  AddTo(_levelCompleted.Subscribe([this](const bool& v) { ShowCompletion(v); }), *this);
  if (_nextButton) {
    AddTo(_nextButton->OnClick().Subscribe([this] { HandleNextLevelButtonClicked(); }), *this);
  }
  AddTo(_nextLevelRequested.Subscribe([this](const bool& requested) {
    if (!requested) {
      StopRoutine("DelayForLevelExited");
      return;
    }
    if (_dogAnimationController) _dogAnimationController->PlayMoveOut();
    StartRoutine("DelayForLevelExited", DelayForLevelExited());
  }),
        *this);
  if (_dogAnimationController) _dogAnimationController->SetEnterPosition();
}

void DragAnimalTaskController::LoadLevel(DragAnimalTaskData data) {
  Clear();
  _levelData = std::move(data);
  _hasLevelData = true;
  Setup();
  StopRoutine("DelayForGameStart");
  StartRoutine("DelayForGameStart", DelayForGameStart());
}

void DragAnimalTaskController::Setup() {
  _gameStarted.SetValue(false);
  _levelCompleted.SetValue(false);
  _nextLevelRequested.SetValue(false);
  _levelExited.SetValue(false);
  _correctCountForCatApear = 0.f;
}

void DragAnimalTaskController::Clear() {
  if (_animationSoundAndAnimationPlayer)
    SetActive(&_animationSoundAndAnimationPlayer->Object(), false);
  if (_animalBackgroundImage) {
    _animalBackgroundImage->SetSprite(nullptr);
    _animalBackgroundImage->SetEnabled(false);
  }
  if (_animalFullImage) _animalFullImage->SetSprite(nullptr);
  if (_nextButton) SetActive(&_nextButton->Object(), false);
  SetActive(_lightEffect.Get(), false);
  for (auto& t : _dragTargets)
    if (t) engine::SceneObject::Destroy(&t->Object());
  _dragTargets.clear();
  for (auto& p : _dragItems)
    if (p) engine::SceneObject::Destroy(&p->Object());
  _dragItems.clear();
}

engine::AsyncOp<> DragAnimalTaskController::DelayForGameStart() {
  if (IsFirstTimePlayThisMode()) {
    if (_catAnimationController) _catAnimationController->PlayAppearOnStart();
    co_await engine::Delay(C::CatAppearTime);
    if (_catAnimationController) {
      _catAnimationController->SetStartPosition();
      _catAnimationController->PlayTalk();
    }
    co_await engine::Delay(C::CatEnterGameTalkTime);
    if (_catAnimationController) _catAnimationController->PlayHideAfterTalk();
    co_await engine::Delay(C::CatHideTime);
    SetIsFirstTimePlayThisMode(false);
  }
  if (auto boards = BoardBackgrounds::Instance()) boards->SetManualActive(true);
  if (_dogAnimationController) {
    _dogAnimationController->SetEnterPosition();
    _dogAnimationController->PlayMoveIn();
  }
  co_await engine::Delay(C::DogMoveInTime);
  _gameStarted.SetValue(true);
  if (_dogAnimationController) {
    _dogAnimationController->SetPlayPosition();
    _dogAnimationController->PlayOpenBoard();
  }
  if (_hasLevelData && _levelData.ChosenAnimal) {
    SetupChoosenOneAnimal(_levelData.ChosenAnimal);
    for (const auto& a : _levelData.OtherAnimals) SetupAnimal(a);
  }
  if (_dragItemContainer) {
    _dragItemContainer->GetTransform().SetLocalScale(1.f);
    _dragItemContainer->GetTransform().SetLocalRotation(0.f);
  }
}

void DragAnimalTaskController::SetupChoosenOneAnimal(const AnimalConfigPtr& data) {
  if (!data) return;
  if (_animalBackgroundImage) {
    _animalBackgroundImage->SetEnabled(false);
    _animalBackgroundImage->SetSprite(data->FullSprite());
    _animalBackgroundImage->SizeToPicture();
  }
  if (_animalFullImage) {
    _animalFullImage->SetSprite(data->FullSprite());
    _animalFullImage->SizeToPicture();
  }
  _referenceSizeDeltaScaleUp = 1.f;
  if (_animalFullImage && _animalFullImage->GetSprite()) {
    const engine::Vec2 n = _animalFullImage->GetSprite()->PictureSize();
    const float a = _referenceDesiredWidthSize / n.x;
    const float b = _referenceDesiredHeightSize / n.y;
    const float c = a <= b ? a : b;
    _referenceSizeDeltaScaleUp = c;
    if (_animalBackgroundImage) {
      _animalBackgroundImage->GetTransform().SetSize(
          a <= b ? engine::Vec2{_referenceDesiredWidthSize, c * n.y}
                 : engine::Vec2{c * n.x, _referenceDesiredHeightSize});
    }
  }
  if (_animationSoundAndAnimationPlayer) {
    _animationSoundAndAnimationPlayer->SetAnimal(data, _referenceSizeDeltaScaleUp);
  }
  if (_animalFullImage) _animalFullImage->GetTransform().SetLocalScale(_referenceSizeDeltaScaleUp);
  if (!_dragTargetContainer || !_dragItemContainer) return;

  AnimalDragTarget* target = _animalDragTargetTemplate.Instantiate(*_dragTargetContainer);
  if (!target) return;
  target->Setup(data, _referenceSizeDeltaScaleUp);
  _dragTargets.emplace_back(target);
  _chosenOne = target;
  target->Object().SetActive(true);

  AnimalDragDropItem* piece = _animalDragDropItemTemplate.Instantiate(*_dragItemContainer);
  if (!piece) return;
  piece->Setup(target, _referenceSizeDeltaScaleUp);
  piece->GetTransform().SetPosition(target->GetTransform().Position());
  piece->Object().SetActive(true);
  piece->IsOnDragBoard().SetValue(true);
  _dragItems.emplace_back(piece);
}

void DragAnimalTaskController::SetupAnimal(const AnimalConfigPtr& data) {
  if (!data || !_dragTargetContainer || !_dragItemContainer) return;
  float s = 1.f;
  if (const auto& sprite = data->FullSprite(); sprite && sprite->texture) {
    const float w = _referenceDesiredWidthSize / static_cast<float>(sprite->texture->width);
    const float h = _referenceDesiredHeightSize / static_cast<float>(sprite->texture->height);
    s = w <= h ? w : h;
  }
  AnimalDragTarget* target = _animalDragTargetTemplate.Instantiate(*_dragTargetContainer);
  if (!target) return;
  target->Setup(data, s);
  _dragTargets.emplace_back(target);
  target->Object().SetActive(false);

  AnimalDragDropItem* piece = _animalDragDropItemTemplate.Instantiate(*_dragItemContainer);
  if (!piece) return;
  piece->Setup(target, s);
  piece->GetTransform().SetPosition(target->GetTransform().Position());
  piece->Object().SetActive(true);
  piece->IsOnDragBoard().SetValue(true);
  _dragItems.emplace_back(piece);
}

void DragAnimalTaskController::Unlock(AnimalDragTarget* dragTarget) {
  if (!dragTarget || dragTarget != _chosenOne.Get()) {
    if (_dogAnimationController) _dogAnimationController->PlayWrong();
    return;
  }
  dragTarget->Unlocked().SetValue(true);
  _waitTime.SetValue(0.f);
  if (_dogAnimationController) _dogAnimationController->PlayCorrect();
  _correctCountForCatApear += 1.f;
  if (_correctCountForCatApear >= static_cast<float>(C::MinCorrectForCatAppear) &&
      GetEngine().GetRandom().Value() <= C::CatAppearChance) {
    _correctCountForCatApear = 0.f;
    if (_catAnimationController) _catAnimationController->PlayCorrect();
  }
  _levelCompleted.SetValue(true);
}

void DragAnimalTaskController::UnlockFail() {
  if (_dogAnimationController) _dogAnimationController->PlayWrong();
}

void DragAnimalTaskController::ShowCompletion(bool v) {
  if (_animalBackgroundImage) SetActive(&_animalBackgroundImage->Object(), !v);
  if (_animationSoundAndAnimationPlayer) SetActive(&_animationSoundAndAnimationPlayer->Object(), v);
  SetActive(_dragTargetContainer.Get(), !v);
  if (v) {
    if (_dogAnimationController) _dogAnimationController->PlayClapHand();
    if (_hasLevelData && _levelData.ChosenAnimal) {
      AssetUnlocker::UnlockAnimal(WorldMapController::DesiredGameScene(),
                                  WorldMapController::SelectedWorldMap(),
                                  _levelData.ChosenAnimal->AnimalId());
    }
  } else if (_animalFullImage) {
    auto& t = _animalFullImage->GetTransform();
    t.SetLocalRotation(0.f);
    t.SetLocalScale(1.f);
    t.SetLocalPosition({0.f, 0.f});
  }
  if (_nextButton) SetActive(&_nextButton->Object(), v);
  SetActive(_lightEffect.Get(), v);
}

void DragAnimalTaskController::HandleNextLevelButtonClicked() {
  if (_levelCompleted.Value()) _nextLevelRequested.SetValue(true);
}

engine::AsyncOp<> DragAnimalTaskController::DelayForLevelExited() {
  float elapsed = 0.f;
  const float limit = C::DogMoveOutTime;
  while (_levelCompleted.Value() && _nextLevelRequested.Value() && elapsed < limit) {
    elapsed += static_cast<float>(GetEngine().GetTime().DeltaTime());
    co_await engine::NextFrame();
  }
  if (_levelCompleted.Value() && _nextLevelRequested.Value()) _levelExited.SetValue(true);
}

}  // namespace game
