// The main menu's album and stars as a child and a grown-up meet them, on the shipped content:
// found stickers in colour and saying their names, the others silhouettes; a finished mode's
// star; starting over takes both away.
#include "tests/game/scenes/game_engine.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/store/resource_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

#include "game/content/animal_config.h"
#include "game/content/asset_unlocker.h"
#include "game/content/found_animals.h"
#include "game/content/progress_reset.h"
#include "game/content/spoken_language.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::AssetUnlocker;

class AlbumTest : public ::testing::Test {
 protected:
  // Find looks in the active scene, so a few frames run after the request before a test looks
  // anything up.
  AlbumTest() {
    auto load = game.engine.Scenes().RequestSceneLoad("Main_Menu");
    Frames(3);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game.engine.Frame(1.0 / 60);
  }
  engine::SceneObject* Find(const std::string& path) {
    return game.engine.Scenes().ActiveScene()->Find(path);
  }
  // Calls the button directly, without a pointer, so it does not show whether something covers the
  // button. A wrong path is a null dereference.
  void Press(const std::string& path) { Find(path)->Get<engine::Button>()->Press(); }
  // The tint tells the state: white leaves the picture in its own colours, opaque black makes it a
  // silhouette.
  engine::Color Sticker(const std::string& animal) {
    return Find("AlbumCanvas/Album/Area/Box/Stickers/" + animal)->Get<engine::Image>()->GetColor();
  }

  // Shares its name with the namespace; game:: still finds the namespace, because lookup before ::
  // skips variables.
  scenes_test::GameEngine game;
};

TEST_F(AlbumTest, FoundStickersAreInColourAndSayTheirNamesUntilTheGameStartsOver) {
  AssetUnlocker::UnlockAnimal("Game_Mode_1", "Map_Home", "Cow");
  Press("Canvas/Area/AlbumButton");
  ASSERT_TRUE(Find("AlbumCanvas/Album")->ActiveFlag());
  EXPECT_EQ(Sticker("Cow"), engine::Color::White());
  EXPECT_EQ(Sticker("Pig"), (engine::Color{0.f, 0.f, 0.f, 1.f}));
  auto* voice = Find("AlbumCanvas")->Get<engine::AudioSource>();
  // Pig comes before Cow on purpose: after Cow the voice would already be playing and the silence
  // could not be checked.
  Press("AlbumCanvas/Album/Area/Box/Stickers/Pig");
  EXPECT_FALSE(voice->IsPlaying()) << "a sticker still to find says nothing";
  Press("AlbumCanvas/Album/Area/Box/Stickers/Cow");
  EXPECT_TRUE(voice->IsPlaying());
  const auto cow = engine::Resources().Load<game::AnimalConfig>("Animals/Cow");
  EXPECT_EQ(voice->Clip(), cow->AnimalSounds().front()) << "its name";
  ASSERT_TRUE(game::SpokenLanguage::Switch("fr"));
  // The album stays open across the switch, so the clip has to be chosen at the press and not when
  // the album was opened.
  Press("AlbumCanvas/Album/Area/Box/Stickers/Cow");
  EXPECT_EQ(voice->Clip()->Name(), "Voices/fr/Animals/Cow.ogg") << "in the language spoken now";
  Press("AlbumCanvas/Album/Area/CloseButton");
  EXPECT_FALSE(Find("AlbumCanvas/Album")->ActiveFlag());

  game::ProgressReset::All();
  // The album is opened afresh after the reset, and the tint is read from that opening.
  Press("Canvas/Area/AlbumButton");
  EXPECT_EQ(Sticker("Cow"), (engine::Color{0.f, 0.f, 0.f, 1.f}));
}

TEST_F(AlbumTest, AFinishedModeWearsItsStarUntilThatModeStartsOver) {
  engine::SceneObject* star = Find("Canvas/Area/Mode2Button/Star");
  ASSERT_NE(star, nullptr);
  EXPECT_FALSE(star->ActiveFlag());
  // Every animal of every location is unlocked, for this one mode only, so Mode 0's star must stay
  // hidden.
  for (const auto& location : game::FoundAnimals::Locations())
    for (const auto& animal : location->Animals())
      AssetUnlocker::UnlockAnimal("Game_Mode_2", location->MapId(), animal->AnimalId());
  // The star is not expected at once: 40 frames give the menu two thirds of a second to follow the
  // stored progress, here and after the reset.
  Frames(40);
  EXPECT_TRUE(star->ActiveFlag());
  EXPECT_FALSE(Find("Canvas/Area/Mode0Button/Star")->ActiveFlag());
  game::ProgressReset::Mode("Game_Mode_2");
  Frames(40);
  EXPECT_FALSE(star->ActiveFlag());
}

}  // namespace
