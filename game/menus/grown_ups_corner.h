// GrownUpsCorner: the main menu's corner for grown-ups, behind a lock that opens only when held
// for 3 s (HoldGate). In it: the volumes of music, voices and effects (down, up, and a bar of
// four steps of 25 %), reduced motion (on or off), the one-switch mode's step time (off, then
// slow to fast), and starting progress over for one mode or for all, which asks for a second
// 3 s hold before anything is removed. Close or Escape shuts it.
#pragma once

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

#include "game/menus/hold_gate.h"

#include <string>
#include <vector>

namespace game {

class GrownUpsCorner : public engine::Component {
 public:
  static constexpr int kVolumeStep = 25;
  /// The switch's step times a press of its button goes through, in milliseconds (0: off).
  static constexpr int kSwitchSteps[] = {0, 3000, 2000, 1200};

  struct VolumeRow {
    engine::SoundKind kind = engine::SoundKind::Music;
    engine::Ref<engine::Button> down, up;
    std::vector<engine::Ref<engine::Image>> steps;  ///< lit from the left, one per 25 %
  };
  struct Reset {
    std::string mode;  ///< a game-mode scene name; empty: everything
    engine::Ref<HoldGate> gate;
    engine::Ref<engine::Image> look;  ///< turns to the warning colour while asking to confirm
  };
  struct Def {
    engine::Ref<HoldGate> lock;
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::Button> close;
    std::vector<VolumeRow> volumes;
    engine::Ref<engine::Button> motion;
    engine::Ref<engine::Image> motionLook;
    engine::Ref<engine::Button> switchSpeed;
    std::vector<engine::Ref<engine::Image>> switchDots;
    std::vector<Reset> resets;
  };

  GrownUpsCorner() = default;
  explicit GrownUpsCorner(Def def) : def_(std::move(def)) {}

  /// Colours of the flat pictures: a lit and an unlit step, a reset that asks to be confirmed.
  static constexpr engine::Color kLit{0.22f, 0.65f, 0.3f, 1.f};
  static constexpr engine::Color kUnlit{0.8f, 0.8f, 0.8f, 1.f};
  static constexpr engine::Color kConfirm{0.85f, 0.25f, 0.2f, 1.f};
  static constexpr engine::Color kResetIdle{1.f, 1.f, 1.f, 1.f};

  bool Open() const;

 protected:
  void Start() override;

 private:
  void Show(bool open);
  void Refresh();
  void StepSwitch();
  void HoldReset(std::size_t i);

  Def def_;
  int armed_ = -1;  // the reset that asks for its second hold
};

}  // namespace game
