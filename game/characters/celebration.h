// Celebration: the moment a location (or a whole mode) is finished. The location's animals stand
// together in a row and jump and wave, a fanfare plays and confetti falls; it lasts a few seconds
// and a touch anywhere ends it early. The bigger one, after a mode's last location, lasts longer
// with more confetti and a longer fanfare. Its view is active exactly while it plays.
#pragma once

#include "engine/async/async_op.h"
#include "engine/audio/audio_source.h"
#include "engine/core/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

#include "game/content/animal_config.h"

#include <cstdint>
#include <vector>

namespace game {

class Celebration : public engine::Component {
 public:
  /// Seconds of game time a location's celebration and a mode's last one last.
  static constexpr float kLocationSeconds = 4.f;
  static constexpr float kModeSeconds = 6.f;
  /// Confetti pieces of each.
  static constexpr int kLocationConfetti = 70;
  static constexpr int kModeConfetti = 160;
  /// Under reduced motion: seconds the animals take to fade in.
  static constexpr float kCalmFadeSeconds = 0.6f;
  /// The row of animals: the box each animal is fitted into (reference pixels) and the height of
  /// a jump.
  static constexpr float kAnimalBox = 300.f;
  static constexpr float kJumpHeight = 70.f;

  /// Scene values, set by the scene builder.
  struct Def {
    engine::SceneObject* view = nullptr;      ///< full-screen layer, inactive until played
    engine::SceneObject* animals = nullptr;   ///< parent of the animals' row (centred)
    engine::SceneObject* confetti = nullptr;  ///< parent of the confetti (the whole screen)
    engine::AudioSource* audio = nullptr;
    engine::AudioClipPtr fanfare;
    engine::AudioClipPtr modeFanfare;
  };

  Celebration() = default;
  explicit Celebration(const Def& def) : def_(def) {}

  /// Plays the celebration of `animals` (the mode's last location when `modeFinished`) and
  /// finishes when it is over or a finger went down; the view is hidden again at the end.
  engine::AsyncOp<> Play(std::vector<AnimalConfigPtr> animals, bool modeFinished);
  bool Playing() const { return def_.view && def_.view->ActiveFlag(); }

 protected:
  void OnCreated() override;

 private:
  struct Jumper {
    engine::Ref<engine::SceneObject> object;
    engine::Vec2 rest;  ///< anchored position of its feet between hops
  };
  struct Piece {
    engine::Ref<engine::SceneObject> object;
    engine::Vec2 start;  ///< where it starts falling, reference pixels in the confetti layer
    float fall = 0.f;    ///< reference pixels a second
    float sway = 0.f;    ///< sideways swing, reference pixels
    float spin = 0.f;    ///< degrees a second
    float phase = 0.f;
  };

  /// The row of `animals` (those with a picture) and `confetti` pieces, posed at 0 s.
  void Build(const std::vector<AnimalConfigPtr>& animals, int confetti);
  void Clear();
  /// The row and the confetti `t` seconds in.
  void Pose(float t);
  /// A deterministic number in [0, 1): the confetti need no share of the game's generator.
  float Next();

  Def def_;
  std::vector<Jumper> row_;
  std::vector<Piece> pieces_;
  bool touched_ = false;
  std::uint32_t state_ = 0x2545f491u;
};

}  // namespace game
