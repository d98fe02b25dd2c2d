// LoadingCanvas: the animated curtain that hides a scene switch. The first curtain created stays
// for the whole process (kept across scene loads); curtains built by later scenes remove
// themselves at once. A switching component calls Open() and PlayOpenAnim(), waits the minimum
// open time and loads the next scene; that scene's CloseLoadingCanvasOnStart plays the opening
// backwards and hides the curtain.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/sprite.h"
#include "engine/skeleton/animation_ref.h"
#include "engine/skeleton/skeleton_view.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class LoadingCanvas : public engine::Component {
 public:
  struct Def {
    engine::Ref<engine::SceneObject> view;  ///< on screen while active
    std::vector<engine::Ref<engine::SkeletonView>> playSkeletonViews;
    engine::AnimationRef openAnimation;  ///< may be empty: nothing plays
  };

  LoadingCanvas() = default;
  explicit LoadingCanvas(const Def& def) { Configure(def); }
  void Configure(Def def);

  /// The one live curtain (null before the first is created, or once it is destroyed).
  static LoadingCanvas* Instance() { return InstanceRecord().Get(); }

  bool OnScreen() const { return _view && _view->ActiveFlag(); }
  bool IsOpen() const { return _view && _view->ActiveFlag(); }
  /// True once the curtain has counted the minimum open time since the last PlayOpenAnim().
  bool OpenAnimWaitDone() const;
  float TimeSinceLastOpen() const { return _timeSinceLastOpen; }

  void Open();
  void Close();
  /// A switch behind the curtain has become likely (the location panel or the in-game menu is
  /// open): its pictures are decoded ahead on the background worker, so the frame the curtain
  /// first shows in (the tap's) does not decode them. Nothing while it is on screen.
  void PrepareAhead();
  /// No switch came (the panel or menu was closed): what PrepareAhead decoded is let go. Nothing
  /// while the curtain is on screen (a switch has begun: it draws them).
  void LetGoAhead();
  /// Restarts the open-time counter and plays the opening animation forward on every figure.
  /// Does not show the view: call Open() first.
  void PlayOpenAnim();
  /// Stops the counter where it stands and plays the opening animation backwards, in step with
  /// game time. Does not hide the view: the caller calls Close() later.
  void PlayCloseAnim();

 protected:
  void OnCreated() override;

 private:
  engine::AsyncOp<> CountOpenTime();
  /// The pictures of the curtain's figures (the drapes).
  std::vector<std::shared_ptr<const engine::Texture>> Pictures() const;
  engine::AsyncOp<> PlayBackwards(engine::Ref<engine::SkeletonView> figure,
                                  engine::PlaybackHandle entry, float animTime);

  /// This run's instance record (Engine::RunState): a new engine starts without one.
  static engine::Ref<LoadingCanvas>& InstanceRecord() {
    return engine::Engine::Current().RunState<engine::Ref<LoadingCanvas>>();
  }

  engine::Ref<engine::SceneObject> _view;
  std::vector<engine::Ref<engine::SkeletonView>> _playSkeletonViews;
  engine::AnimationRef _openAnimation;
  float _timeSinceLastOpen = 0.f;
};

/// The switch behind the curtain that the in-game menu, the world map and the next-location step
/// share: shows the curtain and plays its opening (skipped when there is none), prepares
/// `sceneName` (SceneManager::Prepare), waits the minimum open time in game time, then loads it
/// with exit scene "Main_Menu". Run it as a routine
/// of the switching component, so that stopping the routine cancels the switch.
engine::AsyncOp<> EnterSceneBehindCurtain(std::string sceneName, bool cache);

/// Content that may still be on its way (the browser build's packages, see ContentPackages):
/// when every package of `names` is in it returns at once with false. Otherwise it asks for them,
/// brings the curtain on screen and returns true once they are in and the curtain has been open
/// its minimum time; the caller shows what needed them and then closes the curtain with
/// CloseCurtain, so the child sees the curtain, never a screen that ignored the tap.
engine::AsyncOp<bool> WaitForContentBehindCurtain(std::vector<std::string> names);
/// Plays the curtain's opening backwards and hides it.
engine::AsyncOp<> CloseCurtain();

/// Placed in every scene that can be entered through the curtain: once the curtain has been open
/// long enough it plays the closing animation, waits and hides the curtain. Does nothing when
/// there is no curtain or it is not open.
class CloseLoadingCanvasOnStart : public engine::Component {
 protected:
  void Start() override;

 private:
  engine::AsyncOp<> CloseWhenReady();
};

}  // namespace game
