/*
 * Runs a level through observable flags: methods set a flag, and the subscriptions made in Start
 * carry out what follows. StartLevel plays the entrance, sets gameStarted_ and awaits the derived
 * class's BuildBoard. Setting levelCompleted_ switches to the completion view, which lets the next
 * button raise nextLevelRequested_; after the dog's walk-out levelExited_ follows. Beside this,
 * waitTime_ measures the time since the last right drop and triggers the dog's waiting and the
 * idle hint. Setup puts the flags back for another level.
 */
#include "game/modes/board/board_controller.h"

#include "engine/async/awaitables.h"
#include "engine/core/counted_wait.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/operators.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/pointer_router.h"

#include "game/characters/animal_sound_and_animation_player.h"
#include "game/characters/board_backgrounds.h"
#include "game/characters/cat_animation_controller.h"
#include "game/characters/dog_animation_controller.h"
#include "game/constants/drag_animal_part_game_constants.h"
#include "game/content/asset_unlocker.h"
#include "game/dragdrop/drag_drop_item.h"
#include "game/modes/board/idle_hint.h"
#include "game/worldmap/world_map_controller.h"

namespace game {

namespace {
using C = DragAnimalPartGameConstants;

void SetActiveFlag(engine::SceneObject* o, bool active) {
  if (o) o->SetActiveFlag(active);
}
}  // namespace

void BoardController::ConfigureCharacters(const Characters& def) {
  _referenceDesiredWidthSize = def.referenceDesiredWidthSize;
  _referenceDesiredHeightSize = def.referenceDesiredHeightSize;
  _dogAnimationController = def.dogAnimationController;
  _catAnimationController = def.catAnimationController;
  _nextButton = def.nextButton;
  _lightEffect = def.lightEffect;
  _animationSoundAndAnimationPlayer = def.animationSoundAndAnimationPlayer;
  _animalBackgroundImage = def.animalBackgroundImage;
  _animalFullImage = def.animalFullImage;
  idleHint_ = def.idleHint;
  // Gives the hint's pause between its repeats the same 10 s as the idle threshold.
  if (idleHint_) idleHint_->SetRestSeconds(waitTimeThresHold);
}

std::string BoardController::FirstPlayKey() const {
  return className_ + "-" + WorldMapController::SelectedWorldMap();
}

// The stored number is the reverse of the answer: a missing key or 0 means the introduction is
// still to come, 1 that it has been played.
bool BoardController::IsFirstTimePlayThisMode() const {
  return engine::Prefs().GetInt(FirstPlayKey(), 0) == 0;
}

void BoardController::SetIsFirstTimePlayThisMode(bool value) {
  engine::Prefs().SetInt(FirstPlayKey(), value ? 0 : 1);
  engine::Prefs().Save();
}

void BoardController::Start() {
  KeepIn(GetEngine().EachFrame().Subscribe([this] {
    const float dt = static_cast<float>(GetEngine().GetTime().DeltaTime());
    // The clock is advanced before StepHint, and it stands still until the entrance is over. It is
    // not stopped by completion, which is why the waiting handlers below check levelCompleted_
    // themselves.
    if (gameStarted_.Value()) waitTime_.SetValue(waitTime_.Value() + dt);
    StepHint(dt);
  }),
         *this);
  // Any touch stops the hint; another idle period without a touch brings it back.
  KeepIn(engine::PointerRouter::Ensure(GetEngine()).FingerDown().Subscribe([this](const auto&) {
    // A touch matters here only while the hint is shown or counting down to its return; each such
    // touch starts the 10 s again. Before the first hint, touches do not delay it, as only a right
    // drop resets waitTime_.
    if ((idleHint_ && idleHint_->Shown()) || hintAgainIn_ >= 0.f) StopHint(true);
  }),
         *this);
  // waitTime_ changes each frame, but DropRepeats lets through just the crossings: one true when
  // it reaches 10 s, then nothing until a right drop sets it to 0 and gives one false.
  auto waiting = engine::DropRepeats(
      engine::Map(waitTime_, [](const float& t) { return t >= waitTimeThresHold; }));
  KeepIn(waiting.Subscribe([this](const bool& wait) {
    // After completion the dog is clapping or walking out, and a change in the idle state must not
    // replace that animation.
    if (levelCompleted_.Value() || !_dogAnimationController) return;
    if (wait) {
      _dogAnimationController->PlayWait();
    } else {
      _dogAnimationController->StopWait();
    }
  }),
         *this);
  // The hint comes with the dog's waiting, and goes when a right drop resets the idle clock.
  KeepIn(waiting.Subscribe([this](const bool& wait) {
    if (wait && !levelCompleted_.Value()) {
      // Only marks the hint as due; StepHint decides on which frame it can appear.
      hintDue_ = true;
    } else if (!wait) {
      StopHint(false);
    }
  }),
         *this);
  KeepIn(levelCompleted_.Subscribe([this](const bool& v) { ShowCompletion(v); }), *this);
  if (_nextButton) {
    KeepIn(_nextButton->OnClick().Subscribe([this] { HandleNextLevelButtonClicked(); }), *this);
  }
  // Withdrawing the request, as Setup does, cancels a walk-out wait still running, so the old
  // level cannot report its exit into the new one.
  KeepIn(nextLevelRequested_.Subscribe([this](const bool& requested) {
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

// Changing levelCompleted_ back to false also brings back the playing view through ShowCompletion,
// which resets the full image's scale to 1. Call FitAnimal after this, or its scale is lost.
void BoardController::Setup() {
  StopHint(false);
  gameStarted_.SetValue(false);
  levelCompleted_.SetValue(false);
  nextLevelRequested_.SetValue(false);
  levelExited_.SetValue(false);
  _correctCountForCatApear = 0.f;
}

void BoardController::StartLevel() {
  StopRoutine("DelayForGameStart");
  StartRoutine("DelayForGameStart", DelayForGameStart());
}

// Each delay is waited in full even when the cat or dog is absent, so the timing does not depend
// on the characters.
engine::AsyncOp<> BoardController::DelayForGameStart() {
  if (IsFirstTimePlayThisMode()) {
    if (_catAnimationController) _catAnimationController->PlayAppearOnStart();
    co_await engine::Delay(C::CatAppearTime);
    if (_catAnimationController) {
      _catAnimationController->SetStartPosition();
      _catAnimationController->PlayTalk();
    }
    // The child may tap the talking cat to get on with the game.
    engine::AsyncOp<> talk = engine::CountedWait(
        C::CatEnterGameTalkTime, {.keepWaiting = [this] {
          // Without a cat this stays true, and the wait lasts its whole time.
          return !(_catAnimationController && _catAnimationController->TalkSkipped());
        }});
    co_await talk;
    if (_catAnimationController) _catAnimationController->PlayHideAfterTalk();
    co_await engine::Delay(C::CatHideTime);
    // Stored only once the cat has talked and hidden: a start sequence stopped earlier plays the
    // introduction again next time.
    SetIsFirstTimePlayThisMode(false);
  }
  if (auto boards = BoardBackgrounds::Instance()) boards->SetManualActive(true);
  if (_dogAnimationController) {
    _dogAnimationController->SetEnterPosition();
    _dogAnimationController->PlayMoveIn();
  }
  co_await engine::Delay(C::DogMoveInTime);
  // The idle clock starts here, before the board is built, so NextHintMove must cope with a board
  // that is not finished.
  gameStarted_.SetValue(true);
  if (_dogAnimationController) {
    _dogAnimationController->SetPlayPosition();
    _dogAnimationController->PlayOpenBoard();
  }
  co_await BuildBoard();
}

// The background is resized through its rectangle, while the full image keeps its picture size and
// is scaled by its transform. The background is left disabled.
float BoardController::FitAnimal(const AnimalConfigPtr& animal) {
  const engine::SpritePtr sprite = animal ? animal->FullSprite() : nullptr;
  if (_animalBackgroundImage) {
    _animalBackgroundImage->SetEnabled(false);
    _animalBackgroundImage->SetSprite(sprite);
    _animalBackgroundImage->SizeToPicture();
  }
  if (_animalFullImage) {
    _animalFullImage->SetSprite(sprite);
    _animalFullImage->SizeToPicture();
  }
  _referenceSizeDeltaScaleUp = 1.f;
  if (_animalFullImage && _animalFullImage->GetSprite()) {
    const engine::Vec2 n = _animalFullImage->GetSprite()->PictureSize();
    const float a = _referenceDesiredWidthSize / n.x;
    const float b = _referenceDesiredHeightSize / n.y;
    // The smaller ratio makes both sides fit. With the default 570 x 430 box, a 1140 x 430 picture
    // gives a = 0.5 and b = 1, so c = 0.5 and the background becomes 570 x 215.
    const float c = a <= b ? a : b;
    _referenceSizeDeltaScaleUp = c;
    if (_animalBackgroundImage) {
      _animalBackgroundImage->GetTransform().SetSize(
          a <= b ? engine::Vec2{_referenceDesiredWidthSize, c * n.y}
                 : engine::Vec2{c * n.x, _referenceDesiredHeightSize});
    }
  }
  if (_animationSoundAndAnimationPlayer) {
    _animationSoundAndAnimationPlayer->SetAnimal(animal, _referenceSizeDeltaScaleUp);
  }
  if (_animalFullImage) _animalFullImage->GetTransform().SetLocalScale(_referenceSizeDeltaScaleUp);
  return _referenceSizeDeltaScaleUp;
}

void BoardController::CountRightDrop() {
  waitTime_.SetValue(0.f);
  if (_dogAnimationController) _dogAnimationController->PlayCorrect();
  _correctCountForCatApear += 1.f;
  // The random number is drawn only once the minimum count is reached. If the draw fails the count
  // stays, so each further right drop tries again until the cat appears and the count restarts.
  if (_correctCountForCatApear >= static_cast<float>(C::MinCorrectForCatAppear) &&
      GetEngine().GetRandom().Value() <= C::CatAppearChance) {
    _correctCountForCatApear = 0.f;
    if (_catAnimationController) _catAnimationController->PlayCorrect();
  }
}

// The idle clock runs on, so wrong drops do not put off the hint.
void BoardController::UnlockFail() {
  if (_dogAnimationController) _dogAnimationController->PlayWrong();
}

void BoardController::ClearPictures(bool disableFullImage) {
  if (_animationSoundAndAnimationPlayer)
    SetActiveFlag(&_animationSoundAndAnimationPlayer->Object(), false);
  if (_animalBackgroundImage) {
    _animalBackgroundImage->SetSprite(nullptr);
    _animalBackgroundImage->SetEnabled(false);
  }
  if (_animalFullImage) {
    _animalFullImage->SetSprite(nullptr);
    if (disableFullImage) _animalFullImage->SetEnabled(false);
  }
  if (_nextButton) SetActiveFlag(&_nextButton->Object(), false);
  SetActiveFlag(_lightEffect.Get(), false);
}

void BoardController::StepHint(float dt) {
  if (!idleHint_) return;
  if (hintAgainIn_ >= 0.f) {
    hintAgainIn_ -= dt;
    // The countdown is now below 0, which also means "none", so this fires once.
    if (hintAgainIn_ < 0.f) hintDue_ = true;
  }
  // Never under a finger that is down: the hint waits until the child lets go.
  if (!hintDue_ || levelCompleted_.Value() || !gameStarted_.Value() ||
      engine::PointerRouter::Ensure(GetEngine()).FingersDown() > 0) {
    return;
  }
  // The mark is spent even if there is no move to show, so NextHintMove is not asked again on the
  // next frame.
  hintDue_ = false;
  if (const std::optional<HintMove> move = NextHintMove()) idleHint_->Show(move->from, move->to);
}

void BoardController::StopHint(bool again) {
  hintDue_ = false;
  hintAgainIn_ = again ? waitTimeThresHold : -1.f;
  if (idleHint_ && idleHint_->Shown()) idleHint_->Hide();
}

// Serves both directions: true shows the finished animal and stores its unlock, false returns to
// the playing view. BeforeFinishedAnimal has to run while the player is still to be activated.
void BoardController::ShowCompletion(bool v) {
  if (_animalBackgroundImage) SetActiveFlag(&_animalBackgroundImage->Object(), !v);
  ShowDropBoard(!v);
  if (v && _animationSoundAndAnimationPlayer)
    BeforeFinishedAnimal(*_animationSoundAndAnimationPlayer);
  if (_animationSoundAndAnimationPlayer)
    SetActiveFlag(&_animationSoundAndAnimationPlayer->Object(), v);
  if (v) {
    StopHint(false);
    // Whatever is left on the boards stays where it is: a late drop can no longer reach the
    // controller and interrupt the dog's clap or walk-out.
    ForEachPiece([](DragDropItem& piece) { piece.IsOnDragBoard().SetValue(false); });
    if (_dogAnimationController) _dogAnimationController->PlayClapHand();
    if (const AnimalConfigPtr animal = LevelAnimal()) {
      AssetUnlocker::UnlockAnimal(WorldMapController::DesiredGameScene(),
                                  WorldMapController::SelectedWorldMap(), animal->AnimalId());
    }
  } else if (_animalFullImage) {
    auto& t = _animalFullImage->GetTransform();
    t.SetLocalRotation(0.f);
    t.SetLocalScale(1.f);
    t.SetLocalPosition({0.f, 0.f});
  }
  if (_nextButton) SetActiveFlag(&_nextButton->Object(), v);
  SetActiveFlag(_lightEffect.Get(), v);
}

void BoardController::HandleNextLevelButtonClicked() {
  // A press before completion is dropped, not remembered.
  if (levelCompleted_.Value()) nextLevelRequested_.SetValue(true);
}

engine::AsyncOp<> BoardController::DelayForLevelExited() {
  // The dog walks out; a request withdrawn meanwhile ends the wait without an exit.
  auto requested = [this] { return levelCompleted_.Value() && nextLevelRequested_.Value(); };
  engine::AsyncOp<> walkOut = engine::CountedWait(C::DogMoveOutTime, {.keepWaiting = requested});
  co_await walkOut;
  // The wait ends both when its time is up and when the request is withdrawn; asking again tells
  // the two apart.
  if (requested()) levelExited_.SetValue(true);
}

}  // namespace game
