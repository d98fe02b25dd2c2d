/*
 * Runs the curtain that covers scene changes and waits for content. Open shows the view, and
 * PlayOpenAnim plays the figures' animation while a routine counts the time since; waiting code
 * polls OpenAnimWaitDone so that the curtain is not taken away too early. PlayCloseAnim plays the
 * same animation backwards, and Close hides the view once CloseLoadingTime has passed. The
 * coroutines at the end put these steps in order around one shared instance that outlives scene
 * loads.
 */
#include "game/app/loading_canvas.h"

#include "engine/async/awaitables.h"
#include "engine/core/counted_wait.h"
#include "engine/core/engine.h"
#include "engine/core/sprite.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/store/content_packages.h"

#include "game/app/scene_loader.h"
#include "game/constants/drag_animal_part_game_constants.h"

#include <algorithm>
#include <memory>

namespace game {

void LoadingCanvas::Configure(Def def) {
  _view = def.view;
  _playSkeletonViews = std::move(def.playSkeletonViews);
  _openAnimation = std::move(def.openAnimation);
}

void LoadingCanvas::OnCreated() {
  // A second curtain destroys its own object and returns before touching the record, so the first
  // one stays the instance.
  if (InstanceRecord() && InstanceRecord().Get() != this) {
    engine::SceneObject::Destroy(&Object());
    return;
  }
  InstanceRecord() = this;
  Object().KeepAcrossSceneLoads();
}

// Reads the count that CountOpenTime keeps up to date; it means something only after PlayOpenAnim
// has started that routine.
bool LoadingCanvas::OpenAnimWaitDone() const {
  return _timeSinceLastOpen >= DragAnimalPartGameConstants::MinOpenLoadingTime;
}

void LoadingCanvas::Open() {
  if (_view) _view->SetActiveFlag(true);
  // The drapes are drawn at a new size in each of their first frames on screen; each scaled copy
  // is made from pixels at hand instead of decoding the picture again (a 1360x1080 drape takes
  // longer to decode than a frame has).
  for (const auto& picture : Pictures()) picture->KeepPixels(true);
}

// Undoes both halves of Open, so the pictures' pixels are no longer asked to be kept once the
// curtain is hidden.
void LoadingCanvas::Close() {
  if (_view) _view->SetActiveFlag(false);
  for (const auto& picture : Pictures()) picture->KeepPixels(false);
}

// Gathers the textures of all the figures' layers, each once even when several layers share it.
// Views without skeleton data are skipped.
std::vector<std::shared_ptr<const engine::Texture>> LoadingCanvas::Pictures() const {
  std::vector<std::shared_ptr<const engine::Texture>> pictures;
  for (const auto& view : _playSkeletonViews) {
    if (!view || !view->Data()) continue;
    for (const auto& layer : view->Data()->layers)
      for (const auto& shown : layer.pictures)
        if (shown.sprite && shown.sprite->texture &&
            std::find(pictures.begin(), pictures.end(), shown.sprite->texture) == pictures.end())
          pictures.push_back(shown.sprite->texture);
  }
  return pictures;
}

// Does nothing while the curtain is on screen, as its pictures are then in use; LetGoAhead holds
// back for the same reason.
void LoadingCanvas::PrepareAhead() {
  if (!OnScreen()) engine::Texture::DecodeAhead(Pictures());
}

void LoadingCanvas::LetGoAhead() {
  if (!OnScreen()) engine::Texture::LetGoAhead(Pictures());
}

void LoadingCanvas::PlayOpenAnim() {
  // Ends any backward playback still running, which would go on setting track times against the
  // new opening, and any older count.
  StopAllRoutines();
  StartRoutine("CountOpenTime", CountOpenTime());
  for (const auto& figure : _playSkeletonViews) {
    if (!figure) continue;
    figure->ClearTracks();
    if (_openAnimation) figure->PlayAnimation(0, _openAnimation, false).SetTimeScale(1.f);
  }
}

void LoadingCanvas::PlayCloseAnim() {
  StopAllRoutines();
  // With no animation there is nothing to reverse; the callers still wait their delay and then
  // hide the view.
  if (!_openAnimation) return;
  for (const auto& figure : _playSkeletonViews) {
    if (!figure) continue;
    engine::PlaybackHandle entry = figure->PlayAnimation(0, _openAnimation, false);
    StartRoutine("PlayBackwards", PlayBackwards(figure, entry, _openAnimation.duration));
  }
}

engine::AsyncOp<> LoadingCanvas::CountOpenTime() {
  engine::AsyncOp<> wait =
      engine::CountedWait(DragAnimalPartGameConstants::MinOpenLoadingTime, _timeSinceLastOpen);
  co_await wait;
}

// Sets the track time to what is left of the animation: with a duration of 1 s, 0.25 s played
// shows the pose at 0.75 s, and the end shows the pose at 0. The lambda may hold references to the
// locals because the coroutine's frame outlives the wait. The figure is checked each frame since
// it can be destroyed meanwhile.
engine::AsyncOp<> LoadingCanvas::PlayBackwards(engine::Ref<engine::SkeletonView> figure,
                                               engine::PlaybackHandle entry, float animTime) {
  // The entry's own clock stands still; the routine sets its time, frame by frame.
  entry.SetTimeScale(0.f);
  entry.SetLastSampledTime(0.f);
  float played = 0.f;
  engine::AsyncOp<> wait = engine::CountedWait(animTime, played, {.eachFrame = [&] {
                                                 entry.SetTimeOnTrack(animTime - played);
                                                 if (figure) figure->ApplyNow();
                                               }});
  co_await wait;
}

// The name is taken by value because the coroutine outlives the caller's argument. It is moved
// only in the last step, after Prepare has used it. Without a curtain the delay and the load still
// happen.
engine::AsyncOp<> EnterSceneBehindCurtain(std::string sceneName, bool cache) {
  if (LoadingCanvas* curtain = LoadingCanvas::Instance()) {
    curtain->Open();
    curtain->PlayOpenAnim();
  }
  // Its first frame's pictures decode in the background while the curtain closes.
  engine::Engine::Current().Scenes().Prepare(sceneName);
  co_await engine::Delay(DragAnimalPartGameConstants::MinOpenLoadingTime);
  SceneLoader::Load(std::make_shared<SceneDefine>(std::move(sceneName), "Main_Menu"), cache);
}

// Returns false at once, leaving the curtain alone, when everything is in, which includes an empty
// list. True means it had to wait; the curtain is not closed here, so that is left to the caller,
// for example with CloseCurtain.
engine::AsyncOp<bool> WaitForContentBehindCurtain(std::vector<std::string> names) {
  auto allIn = [names] {
    return std::all_of(names.begin(), names.end(),
                       [](const std::string& n) { return engine::ContentIn(n); });
  };
  if (allIn()) co_return false;
  for (const std::string& name : names) engine::WantContent(name);
  engine::Ref<LoadingCanvas> curtain = LoadingCanvas::Instance();
  // A curtain already on screen is not reopened, which would restart its animation and its count.
  if (curtain && !curtain->OnScreen()) {
    curtain->Open();
    curtain->PlayOpenAnim();
  }
  // Needs both the content and the minimum opening time, so content that arrives quickly does not
  // cut the animation short. A curtain destroyed during the wait drops the second condition.
  auto arrived = engine::WaitUntil(
      [allIn, curtain] { return allIn() && (!curtain || curtain->OpenAnimWaitDone()); });
  co_await arrived;
  co_return true;
}

engine::AsyncOp<> CloseCurtain() {
  engine::Ref<LoadingCanvas> curtain = LoadingCanvas::Instance();
  if (!curtain) co_return;
  curtain->PlayCloseAnim();
  co_await engine::Delay(DragAnimalPartGameConstants::CloseLoadingTime);
  // Checked again because the curtain can be destroyed during the delay.
  if (curtain) curtain->Close();
}

void CloseLoadingCanvasOnStart::Start() { StartRoutine("CloseWhenReady", CloseWhenReady()); }

// Unlike CloseCurtain, this leaves a curtain that is not open alone and lets the opening time run
// out before playing it backwards.
engine::AsyncOp<> CloseLoadingCanvasOnStart::CloseWhenReady() {
  engine::Ref<LoadingCanvas> curtain = LoadingCanvas::Instance();
  if (!curtain || !curtain->IsOpen()) co_return;
  // A destroyed curtain counts as ready; otherwise the wait would have nothing left to end it.
  auto ready = engine::WaitUntil([curtain] { return !curtain || curtain->OpenAnimWaitDone(); });
  co_await ready;
  if (!curtain) co_return;
  curtain->PlayCloseAnim();
  co_await engine::Delay(DragAnimalPartGameConstants::CloseLoadingTime);
  if (curtain) curtain->Close();
}

}  // namespace game
