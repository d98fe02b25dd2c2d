/*
 * Wires the panel's buttons and hold gates in Start, then keeps its pictures in step with the
 * stored settings. The setting handlers write through GrownUpSettings, SpokenLanguage or
 * ProgressReset and then call Refresh, which reads the values back instead of trusting what was
 * asked for. Whether the panel or the page is open is read from the scene objects' active flags.
 * The one piece of state kept here is armed_, the reset waiting for its second hold.
 */
#include "game/menus/grown_ups_corner.h"

#include "engine/analytics/event_record.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/focus_navigator.h"

#include "game/app/grown_up_settings.h"
#include "game/content/progress_reset.h"
#include "game/content/spoken_language.h"

#include <algorithm>
#include <iterator>

namespace game {

bool GrownUpsCorner::Open() const { return def_.panel && def_.panel->ActiveFlag(); }

void GrownUpsCorner::Start() {
  auto click = [this](const engine::Ref<engine::Button>& b, std::function<void()> f) {
    // A button left unset in the Def is skipped, so a panel may lack some of them.
    if (b) engine::KeepIn(b->OnClick().Subscribe(std::move(f)), *this);
  };
  if (def_.lock) engine::KeepIn(def_.lock->OnHeld().Subscribe([this] { Show(true); }), *this);
  click(def_.close, [this] { Show(false); });
  for (const VolumeRow& row : def_.volumes) {
    // Copied so that both handlers carry the value itself, not a reference into the row.
    const engine::SoundKind kind = row.kind;
    click(row.down, [this, kind] {
      GrownUpSettings::SetVolume(kind, GrownUpSettings::Volume(kind) - kVolumeStep);
      Refresh();
    });
    click(row.up, [this, kind] {
      GrownUpSettings::SetVolume(kind, GrownUpSettings::Volume(kind) + kVolumeStep);
      Refresh();
    });
  }
  click(def_.motion, [this] {
    GrownUpSettings::SetReducedMotion(!GrownUpSettings::Current().reducedMotion);
    Refresh();
  });
  click(def_.switchSpeed, [this] { StepSwitch(); });
  click(def_.language, [this] { NextLanguage(); });
  // The handler captures the index because HoldReset compares it with armed_ to tell a first hold
  // from a second.
  for (std::size_t i = 0; i < def_.resets.size(); ++i) {
    if (def_.resets[i].gate)
      engine::KeepIn(def_.resets[i].gate->OnHeld().Subscribe([this, i] { HoldReset(i); }), *this);
  }
  click(def_.keptButton, [this] { ShowPage(true); });
  click(def_.aboutButton, [this] { ShowPage(false); });
  click(def_.pageBack, [this] { ClosePage(); });
  click(def_.deleteRecord, [this] {
    engine::DeleteEventRecord(engine::Analytics::Of(GetEngine()));
    // Showing the page again rebuilds its text, so the diary count and last entries are read
    // afresh after the deletion.
    ShowPage(true);
  });
  // The page lies over the open panel, so it is tested first: one back press removes one layer.
  // With both closed the press does nothing here.
  engine::KeepIn(engine::FocusNavigator::Ensure(GetEngine()).OnBack().Subscribe([this] {
    if (PageOpen()) {
      ClosePage();
    } else if (Open()) {
      Show(false);
    }
  }),
                 *this);
  // Paints the stored values once, before any button has been pressed.
  Refresh();
}

bool GrownUpsCorner::PageOpen() const { return def_.page && def_.page->ActiveFlag(); }

void GrownUpsCorner::ShowPage(bool kept) {
  if (!def_.page) return;
  def_.page->SetActiveFlag(true);
  if (def_.pageText) def_.pageText->SetText(kept ? KeptText() : AboutText());
  if (def_.deleteRecord) def_.deleteRecord->Object().SetActiveFlag(kept);
}

void GrownUpsCorner::ClosePage() {
  if (def_.page) def_.page->SetActiveFlag(false);
}

std::string GrownUpsCorner::KeptText() {
  const engine::PrefsStore& prefs = engine::Prefs();
  // Counts the stored keys that start with the prefix and hold a number above zero; a key stored
  // as 0 is left out.
  auto count = [&](const std::string& prefix) {
    int n = 0;
    for (const std::string& key : prefs.Keys())
      if (key.compare(0, prefix.size(), prefix) == 0 && prefs.GetInt(key) > 0) ++n;
    return n;
  };
  std::string t = "WHAT THIS GAME KEEPS ON THIS DEVICE\n\n";
  t += "Progress. Animals found: " + std::to_string(count("animal_unlocked:Game_Mode_0_")) +
       ", built: " + std::to_string(count("animal_unlocked:Game_Mode_1_")) +
       ", coloured: " + std::to_string(count("animal_unlocked:Game_Mode_2_")) +
       ". Places opened on the map: " + std::to_string(count("world_unlocked:")) +
       ".\nAlso kept: the settings on this page and the sound switch.\n\n";
  const engine::EventRecordSummary record =
      engine::SummariseEventRecord(engine::Analytics::Of(engine::Engine::Current()), 4);
  t += "A diary of the screens opened (" + std::to_string(record.total) + " entries):";
  for (const auto& [name, n] : record.countsByName) t += " " + name + " " + std::to_string(n);
  t += ".\nThe last entries:\n";
  for (const std::string& line : record.lastEvents) t += "  " + line + "\n";
  t += "\nNothing leaves this device: the game has no network code, no account and no ads.";
  return t;
}

std::string GrownUpsCorner::AboutText() {
  return std::string("PUZZLE ZOO ") + PUZZLEZOO_VERSION +
         "\n\nFind, build and colour the animals: a puzzle game for children of two to six.\n\n"
         "Licence: the game's code is under the MIT licence (LICENSE).\n"
         "Pictures: drawn from Twemoji, copyright 2019 Twitter, Inc and other contributors, "
         "under CC-BY 4.0.\n"
         "Letters: DejaVu Sans Mono (Bitstream Vera licence).\n"
         "Voices: eSpeak NG. Sounds: SoX. Music: traditional tunes played with FluidSynth and "
         "the FluidR3 GM soundfont (MIT).\n"
         "The full credits are in ATTRIBUTION.md beside the game's pictures.";
}

void GrownUpsCorner::Show(bool open) {
  if (!def_.panel) return;
  // Closed on opening as well as on closing, so the panel never appears with an old page still
  // over it.
  ClosePage();
  def_.panel->SetActiveFlag(open);
  // Forgets a half-confirmed reset: after closing and reopening, the first hold only asks again.
  armed_ = -1;
  engine::Log::Info(open ? "Grown-ups' corner opened" : "Grown-ups' corner closed");
  Refresh();
}

void GrownUpsCorner::StepSwitch() {
  const int now = GrownUpSettings::Current().switchStepMs;
  const int* at = std::find(std::begin(kSwitchSteps), std::end(kSwitchSteps), now);
  // Steps 0, 3000, 2000, 1200 and back to 0. A stored time that is not in the table also goes to
  // 0, the first entry.
  const int* next = (at == std::end(kSwitchSteps) || at + 1 == std::end(kSwitchSteps))
                        ? std::begin(kSwitchSteps)
                        : at + 1;
  GrownUpSettings::SetSwitchStepMs(*next);
  Refresh();
}

void GrownUpsCorner::NextLanguage() {
  const std::vector<std::string> spoken = SpokenLanguage::Spoken();
  const auto at = std::find(spoken.begin(), spoken.end(), SpokenLanguage::Current());
  // Wraps after the last language: with three and the last one current, (2 + 1) % 3 gives 0. A
  // current language that is not in the list starts from the first.
  const std::size_t next = at == spoken.end() ? 0 : (at - spoken.begin() + 1) % spoken.size();
  // Must come before the clip is fetched below, so that the title is heard in the new language.
  SpokenLanguage::Switch(spoken[next]);
  // A grown-up who reads none of the pictures hears which language it is.
  if (engine::AudioSource* voice = def_.languageVoice.Get()) {
    voice->SetClip(SpokenClip("Voices/en/title.ogg"));
    voice->Play();
  }
  Refresh();
}

// Only two holds in a row on the same reset remove anything. Holding reset 0 and then reset 1
// moves the question to 1 and removes nothing; holding 1 again carries it out.
void GrownUpsCorner::HoldReset(std::size_t i) {
  if (armed_ != static_cast<int>(i)) {
    // The first hold only asks: hold once more to confirm.
    armed_ = static_cast<int>(i);
    Refresh();
    return;
  }
  armed_ = -1;
  const std::string& mode = def_.resets[i].mode;
  if (mode.empty()) {
    ProgressReset::All();
  } else {
    ProgressReset::Mode(mode);
  }
  Refresh();
}

void GrownUpsCorner::Refresh() {
  for (const VolumeRow& row : def_.volumes) {
    const int v = GrownUpSettings::Volume(row.kind);
    // Step s lights once the volume reaches (s + 1) * 25: at 50 the first two are lit, and at 60
    // still two.
    for (std::size_t s = 0; s < row.steps.size(); ++s)
      if (engine::Image* step = row.steps[s].Get())
        step->SetColor(v >= static_cast<int>(s + 1) * kVolumeStep ? kLit : kUnlit);
  }
  if (engine::Image* m = def_.motionLook.Get())
    m->SetColor(GrownUpSettings::Current().reducedMotion ? kLit : kUnlit);
  const int ms = GrownUpSettings::Current().switchStepMs;
  const auto at = std::find(std::begin(kSwitchSteps), std::end(kSwitchSteps), ms);
  // The position in the table is the number of lit dots: 0 for off, 1 for 3000 ms, 3 for 1200 ms.
  // A time outside the table lights one dot, so it does not look switched off.
  const long lit = at == std::end(kSwitchSteps) ? 1 : at - std::begin(kSwitchSteps);
  for (std::size_t d = 0; d < def_.switchDots.size(); ++d)
    if (engine::Image* dot = def_.switchDots[d].Get())
      dot->SetColor(static_cast<long>(d) < lit ? kLit : kUnlit);
  if (engine::TextLabel* name = def_.languageName.Get())
    name->SetText(SpokenLanguage::PlainName(SpokenLanguage::Current()));
  // At most one reset shows the warning colour; with armed_ at -1 none matches.
  for (std::size_t i = 0; i < def_.resets.size(); ++i)
    if (engine::Image* look = def_.resets[i].look.Get())
      look->SetColor(armed_ == static_cast<int>(i) ? kConfirm : kResetIdle);
}

}  // namespace game
