/*
 * Builds the animated dog and cat and the full-screen flash panel, each driven by a controller
 * added here. For a figure, zero-size anchors mark its places, and its object is put at the
 * entering one. Skeleton views, a voice source and the spoken lines are then gathered into a Def,
 * which is moved into the controller as the last step. The Def holds plain pointers to these
 * objects, so they must exist before the controller does.
 */
#include "game/scenes/characters_layout.h"

#include "engine/audio/audio_source.h"
#include "engine/skeleton/skeleton_view.h"

#include "game/content/spoken_language.h"
#include "game/scenes/layout.h"

namespace game::scenes {
namespace {

// The pivot is the middle of the bottom edge, so sizing the view to its picture grows it upward
// and evenly to both sides while the feet stay put.
engine::SkeletonView& MakeFigure(engine::SceneObject& parent, const std::string& name,
                                 const std::string& skeleton) {
  engine::SceneObject& o = parent.CreateChild(name);
  o.GetTransform().SetPivot({0.5f, 0.f});  // the figures stand on their feet
  auto& view = o.Add<engine::SkeletonView>();
  view.LoadSkeleton(skeleton);
  view.SizeToPicture();
  view.SetHitTestable(false);  // characters never take a touch meant for a piece
  return view;
}

engine::SceneObject& Anchor(engine::SceneObject& parent, const std::string& name, engine::Vec2 at) {
  return MakeRect(parent, name, at, {0.f, 0.f});
}

// The lines in the language spoken when the scene is built.
std::vector<engine::AudioClipPtr> Lines(std::initializer_list<const char*> paths) {
  std::vector<engine::AudioClipPtr> clips;
  // A path that yields no clip is skipped, so a list can come out shorter than its paths or empty,
  // but never holds a null clip.
  for (const char* p : paths)
    if (auto c = SpokenClip(p)) clips.push_back(std::move(c));
  return clips;
}

}  // namespace

DogAnimationController& MakeDog(engine::SceneObject& canvas, const DogPlaces& places) {
  engine::SceneObject& enter = Anchor(canvas, "DogEnterAnchor", places.enter);
  engine::SceneObject& play = Anchor(canvas, "DogPlayAnchor", places.play);
  engine::SceneObject& exit = Anchor(canvas, "DogExitAnchor", places.exit);
  // With the default places on the 1920-wide design, the dog waits 640 past the right edge (2560),
  // plays at 1730 and leaves to 640 past the left edge (-640).
  engine::SceneObject& dog = MakeRect(canvas, "Dog", places.enter, {0.f, 0.f});
  const std::string skeleton = "Characters/Dog/skeleton.json";
  auto& playView = MakeFigure(dog, "PlayView", skeleton);
  auto& startEndView = MakeFigure(dog, "StartEndView", skeleton);
  auto& audio = dog.Add<engine::AudioSource>();
  audio.SetKind(engine::SoundKind::Voice);
  // Looks only in playView, whose skeleton must be loaded by now; startEndView loads the same
  // file, so it has the same animations.
  auto ref = [&](const char* n) { return playView.FindAnimation(n); };

  DogAnimationController::Def d;
  d.playSkeletonView = &playView;
  d.startEndSkeletonView = &startEndView;
  d.idleAnimations = {ref("Idle_1"), ref("Idle_2")};
  d.correctAnimations = {ref("Correct_1"), ref("Correct_2")};
  d.wrongAnimations = {ref("Wrong_1"), ref("Wrong_2")};
  d.openBoardAnimation = ref("OpenBoard");
  d.waitAnimation = ref("Wait");
  d.clapHandAnimation = ref("Clap");
  d.moveOutAnimation = ref("Walk");
  d.playAnchor = &play;
  d.exitAnchor = &exit;
  d.enterAnchor = &enter;
  d.audioSource = &audio;
  d.correctSounds = Lines({"Voices/en/Dog/correct_1.ogg", "Voices/en/Dog/correct_2.ogg",
                           "Voices/en/Dog/correct_3.ogg"});
  d.wrongSounds = Lines({"Voices/en/Dog/wrong_1.ogg", "Voices/en/Dog/wrong_2.ogg"});
  d.completeLevelSounds = Lines({"Voices/en/Dog/complete_1.ogg", "Voices/en/Dog/complete_2.ogg"});
  d.moveInSounds = Lines({"Voices/en/Dog/walk_in_1.ogg"});
  return dog.Add<DogAnimationController>(std::move(d));
}

CatAnimationController& MakeCat(engine::SceneObject& canvas, const std::string& introSound,
                                engine::Vec2 talkPlace, engine::Vec2 hidePlace) {
  // The start anchor is the talking place and the enter anchor the hiding one, where the cat is
  // first put: by default x = 300 on screen and x = -480 left of it.
  engine::SceneObject& start = Anchor(canvas, "CatStartAnchor", talkPlace);
  engine::SceneObject& enter = Anchor(canvas, "CatEnterAnchor", hidePlace);
  engine::SceneObject& cat = MakeRect(canvas, "Cat", hidePlace, {0.f, 0.f});
  auto& view = MakeFigure(cat, "View", "Characters/Cat/skeleton.json");
  auto& audio = cat.Add<engine::AudioSource>();
  audio.SetKind(engine::SoundKind::Voice);

  CatAnimationController::Def d;
  d.guideSkeletonView = &view;
  d.idleAnimation = view.FindAnimation("Idle");
  d.talkAnimation = view.FindAnimation("Talk");
  d.correctAnimations = {view.FindAnimation("Cheer_1"), view.FindAnimation("Cheer_2")};
  d.startAnchor = &start;
  d.enterAnchor = &enter;
  d.audioSource = &audio;
  d.startSounds = Lines({introSound.c_str()});
  d.randomSounds = Lines({"Voices/en/Cat/remark_1.ogg", "Voices/en/Cat/remark_2.ogg",
                          "Voices/en/Cat/remark_3.ogg", "Voices/en/Cat/remark_4.ogg"});
  return cat.Add<CatAnimationController>(std::move(d));
}

FrontCanvas& MakeFrontCanvas(engine::Scene& scene) {
  // Draw order 100 puts the flash above the grown-ups' corner, which uses 60.
  engine::SceneObject& canvas = MakeCanvas(scene, "FrontCanvas", 100);
  engine::SceneObject& flash = MakeStretched(canvas, "Flash");
  auto& panel = flash.Add<engine::Image>();
  panel.SetColor(engine::Color{1.f, 1.f, 1.f, 0.f});  // every flash fades in from clear
  // The panel covers the whole canvas, so it must let touches through to what lies below.
  panel.SetHitTestable(false);
  flash.SetActiveFlag(false);
  // The controller sits on the canvas, not on the panel, which starts inactive.
  return canvas.Add<FrontCanvas>(FrontCanvas::Def{&panel});
}

}  // namespace game::scenes
