// GrownUpsCorner: the main menu's corner for grown-ups, behind a lock that opens only when held
// for 3 s (HoldGate). In it: the volumes of music, voices and effects (down, up, and a bar of
// four steps of 25 %), reduced motion (on or off), the one-switch mode's step time (off, then
// slow to fast), the language the game speaks (a key showing its name; each press takes the next
// one the content speaks and says the game's name in it; the next scene speaks it), starting
// progress over for one mode or for all, which asks for a second 3 s hold before anything is
// removed, and two pages of words: what the game keeps on this device (the progress in plain words
// and the diary of screens opened, with a button that deletes the diary) and about (version,
// licences, credits). Close or Escape shuts a page, then the corner.
#pragma once

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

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
    engine::Ref<engine::Button> language;
    engine::Ref<engine::TextLabel> languageName;     ///< the spoken language's name, in itself
    engine::Ref<engine::AudioSource> languageVoice;  ///< says the title in the new language
    std::vector<Reset> resets;
    engine::Ref<engine::Button> keptButton;   ///< opens "what this game keeps"
    engine::Ref<engine::Button> aboutButton;  ///< opens about
    engine::Ref<engine::SceneObject> page;    ///< the page over the corner's box
    engine::Ref<engine::TextLabel> pageText;
    engine::Ref<engine::Button> deleteRecord;  ///< shown on the "kept" page only
    engine::Ref<engine::Button> pageBack;
  };

  GrownUpsCorner() = default;
  explicit GrownUpsCorner(Def def) : def_(std::move(def)) {}

  /// Colours of the flat pictures: a lit and an unlit step, a reset that asks to be confirmed.
  static constexpr engine::Color kLit{0.22f, 0.65f, 0.3f, 1.f};
  static constexpr engine::Color kUnlit{0.8f, 0.8f, 0.8f, 1.f};
  static constexpr engine::Color kConfirm{0.85f, 0.25f, 0.2f, 1.f};
  static constexpr engine::Color kResetIdle{1.f, 1.f, 1.f, 1.f};

  bool Open() const;

  /// The words of the two pages, as shown.
  static std::string KeptText();
  static std::string AboutText();

 protected:
  void Start() override;

 private:
  void Show(bool open);
  void Refresh();
  void StepSwitch();
  void NextLanguage();
  void HoldReset(std::size_t i);
  void ShowPage(bool kept);
  void ClosePage();
  bool PageOpen() const;

  Def def_;
  int armed_ = -1;  // the reset that asks for its second hold
};

}  // namespace game
