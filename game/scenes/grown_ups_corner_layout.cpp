// The grown-ups' corner of "Main_Menu": a small lock at the top right that opens it when held
// for 3 s, and the panel itself on a canvas of its own above the menu.
#include "game/scenes/grown_ups_corner_layout.h"

#include "engine/audio/audio_source.h"
#include "engine/store/resource_store.h"
#include "engine/ui/button.h"
#include "engine/ui/focusable.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

#include "game/content/spoken_language.h"
#include "game/dragdrop/focus_groups.h"
#include "game/menus/grown_ups_corner.h"
#include "game/menus/hold_gate.h"
#include "game/scenes/layout.h"
#include "game/scenes/menu_layout.h"
#include "game/scenes/ui_sounds.h"

namespace game::scenes {
namespace {

using engine::Vec2;

constexpr int kCornerDrawOrder = 60;
constexpr engine::Color kKey{0.93f, 0.93f, 0.9f, 1.f};    // a flat key's face
constexpr engine::Color kMark{0.25f, 0.25f, 0.3f, 1.f};   // the sign drawn on it
constexpr engine::Color kFill{0.95f, 0.6f, 0.1f, 0.55f};  // a hold gate's fill

/// A flat square key with a minus (or, with `plus`, a plus) drawn on it.
engine::Button& MakeSignKey(engine::SceneObject& parent, const std::string& name, Vec2 center,
                            bool plus) {
  engine::Image& face = MakeImage(parent, name, "", center, {130.f, 130.f});
  face.SetColor(kKey);
  auto& button = face.Object().Add<engine::Button>();
  face.Object().Add<engine::Focusable>().group = kButtonFocusGroup;
  const Vec2 mid{65.f, 65.f};
  MakeImage(face.Object(), "Bar", "", mid, {80.f, 18.f}).SetColor(kMark);
  if (plus) MakeImage(face.Object(), "Upright", "", mid, {18.f, 80.f}).SetColor(kMark);
  for (auto* c : {face.Object().Find("Bar"), face.Object().Find("Upright")})
    if (c) c->Get<engine::Image>()->SetHitTestable(false);
  return button;
}

/// A gate that opens when held: `sprite` over a fill that rises while it is held.
HoldGate& MakeHoldGate(engine::SceneObject& parent, const std::string& name,
                       const std::string& sprite, Vec2 center, Vec2 size, engine::Image** look) {
  engine::Image& face = MakeImage(parent, name, "", center, size);
  face.SetColor({1.f, 1.f, 1.f, 0.f});  // takes the press, shows nothing itself
  engine::SceneObject& fill = MakeRect(face.Object(), "Fill", {size.x * 0.5f, 0.f}, size);
  fill.GetTransform().SetPivot({0.5f, 0.f});
  auto& fillImage = fill.Add<engine::Image>();
  fillImage.SetColor(kFill);
  fillImage.SetHitTestable(false);
  engine::Image& picture = MakeImage(face.Object(), "Picture", sprite, size * 0.5f, size * 0.8f);
  picture.SetKeepAspect(true);
  picture.SetHitTestable(false);
  if (look) *look = &picture;
  face.Object().Add<engine::Focusable>().group = kButtonFocusGroup;
  auto& gate = face.Object().Add<HoldGate>();
  gate.fill = &fill;
  return gate;
}

/// Words for the grown-up, dark, starting at the top-left of `size` around `center`.
engine::TextLabel& MakeWords(engine::SceneObject& parent, const std::string& name,
                             const std::string& text, Vec2 center, Vec2 size,
                             float lineHeight = 40.f) {
  engine::SceneObject& o = MakeRect(parent, name, center, size);
  auto& label = o.Add<engine::TextLabel>();
  label.SetFont(engine::Resources().LoadSprite("UI/font.png"));
  label.SetColor(kMark);
  label.SetLineHeight(lineHeight);
  label.SetText(text);
  return label;
}

/// A flat key with a word on it.
engine::Button& MakeWordKey(engine::SceneObject& parent, const std::string& name,
                            const std::string& word, Vec2 center, Vec2 size) {
  engine::Image& face = MakeImage(parent, name, "", center, size);
  face.SetColor(kKey);
  auto& button = face.Object().Add<engine::Button>();
  face.Object().Add<engine::Focusable>().group = kButtonFocusGroup;
  face.Object().Add<ClickSound>().clip = engine::Resources().LoadClip("Sounds/UI/click.ogg");
  constexpr float kLine = 40.f;
  const float width = kLine * 0.5f * static_cast<float>(word.size());
  MakeWords(face.Object(), "Word", word, {size.x * 0.5f, size.y * 0.5f}, {width, kLine}, kLine);
  return button;
}

}  // namespace

void MakeGrownUpsCorner(engine::Scene& scene, engine::SceneObject& menuArea) {
  GrownUpsCorner::Def def;
  // Small and out of the way: a child taps it and nothing happens.
  HoldGate& lock = MakeHoldGate(menuArea, "GrownUpsLock", "UI/lock.png", {1830.f, 990.f},
                                {120.f, 120.f}, nullptr);
  // A child who scans with one switch and holds it must not open the corner by chance: the
  // self-stepping focus passes the lock by (a grown-up reaches it by touch, mouse or Tab).
  lock.Object().Get<engine::Focusable>()->skippedBySwitch = true;
  def.lock = &lock;

  engine::SceneObject& canvas = MakeCanvas(scene, "GrownUpsCorner", kCornerDrawOrder);
  engine::SceneObject& panel = MakeStretched(canvas, "Panel");
  def.panel = &panel;
  panel.Add<engine::Image>().SetColor({0.f, 0.f, 0.f, 0.6f});  // takes every touch under it
  engine::SceneObject& box = MakeRect(panel, "Box", {0.f, 0.f}, {1600.f, 920.f});
  box.GetTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  box.GetTransform().SetAnchoredPosition({0.f, 0.f});
  box.Add<engine::Image>().SetSprite(engine::Resources().LoadSprite("UI/panel_settings.png"));

  // Volumes: music, voices, effects, each with down, four steps and up.
  struct Row {
    const char* name;
    engine::SoundKind kind;
    const char* icon;
  };
  MakeWords(box, "Title", "FOR GROWN-UPS", {800.f, 870.f}, {520.f, 44.f}, 44.f);
  const Row rows[] = {{"Music", engine::SoundKind::Music, "UI/button_sound_on.png"},
                      {"Voices", engine::SoundKind::Voice, "UI/button_replay_sound.png"},
                      {"Effects", engine::SoundKind::Effect, "UI/button_play.png"}};
  float y = 730.f;
  for (const Row& r : rows) {
    engine::SceneObject& row =
        MakeRect(box, std::string(r.name) + "Volume", {560.f, y}, {960.f, 140.f});
    MakeImage(row, "Icon", r.icon, {70.f, 70.f}, {120.f, 120.f}).SetHitTestable(false);
    GrownUpsCorner::VolumeRow v;
    v.kind = r.kind;
    v.down = &MakeSignKey(row, "Down", {230.f, 70.f}, false);
    for (int s = 0; s < 4; ++s) {
      engine::Image& step = MakeImage(row, "Step" + std::to_string(s), "",
                                      {380.f + 110.f * s, 70.f}, {90.f, 40.f + 20.f * s});
      step.SetHitTestable(false);
      v.steps.emplace_back(&step);
    }
    v.up = &MakeSignKey(row, "Up", {860.f, 70.f}, true);
    def.volumes.push_back(std::move(v));
    y -= 160.f;
  }

  // Reduced motion: the spinning rays, lit while motion is reduced.
  MakeWords(box, "MotionLabel", "Less motion", {1390.f, 820.f}, {440.f, 40.f});
  engine::Image& motion = MakeImage(box, "ReducedMotion", "", {1390.f, 730.f}, {260.f, 120.f});
  def.motion = &motion.Object().Add<engine::Button>();
  motion.Object().Add<engine::Focusable>().group = kButtonFocusGroup;
  def.motionLook = &motion;
  MakeImage(motion.Object(), "Rays", "UI/light_effect.png", {130.f, 60.f}, {110.f, 110.f})
      .SetHitTestable(false);

  // The switch's step time: no dot off, then one to three dots, slow to fast.
  MakeWords(box, "SwitchLabel", "One switch", {1390.f, 630.f}, {440.f, 40.f});
  engine::Image& speed = MakeImage(box, "SwitchSpeed", "", {1390.f, 540.f}, {260.f, 120.f});
  speed.SetColor(kKey);
  def.switchSpeed = &speed.Object().Add<engine::Button>();
  speed.Object().Add<engine::Focusable>().group = kButtonFocusGroup;
  for (int d = 0; d < 3; ++d) {
    engine::Image& dot = MakeImage(speed.Object(), "Dot" + std::to_string(d), "",
                                   {60.f + 70.f * d, 75.f}, {50.f, 50.f});
    dot.SetHitTestable(false);
    def.switchDots.emplace_back(&dot);
  }

  // The language, by its name in itself, at the top left.
  def.language = &MakeWordKey(box, "Language", "", {250.f, 850.f}, {320.f, 70.f});
  def.languageName = def.language->Object().Find("Word")->Get<engine::TextLabel>();
  def.languageName->Object().GetTransform().SetSizeDelta({280.f, 40.f});
  auto& voice = def.language->Object().Add<engine::AudioSource>();
  voice.SetKind(engine::SoundKind::Voice);
  voice.SetLineStart(engine::LineStart::Now);
  def.languageVoice = &voice;

  // Start over: each mode, and everything (the house); each asks for a second hold.
  const std::pair<const char*, const char*> resets[] = {{"Game_Mode_0", "UI/button_mode0.png"},
                                                        {"Game_Mode_1", "UI/button_mode1.png"},
                                                        {"Game_Mode_2", "UI/button_mode2.png"},
                                                        {"", "UI/button_home.png"}};
  MakeWords(box, "ResetLabel", "Start over: hold 3 s, then hold once more", {560.f, 300.f},
            {880.f, 36.f}, 36.f);
  float x = 200.f;
  for (const auto& [mode, icon] : resets) {
    engine::Image* look = nullptr;
    HoldGate& gate = MakeHoldGate(box, std::string("Reset") + (*mode ? mode : "All"), icon,
                                  {x, 160.f}, {200.f, 200.f}, &look);
    def.resets.push_back({mode, &gate, look});
    x += 250.f;
  }
  def.keptButton = &MakeWordKey(box, "KeptButton", "Kept here", {1380.f, 400.f}, {260.f, 90.f});
  def.aboutButton = &MakeWordKey(box, "AboutButton", "About", {1380.f, 290.f}, {260.f, 90.f});

  def.close =
      &MakePictureButton(box, "CloseButton", "UI/button_back.png", {1390.f, 140.f}, {180.f, 180.f});

  // A page of words over the box: what is kept, or about.
  engine::SceneObject& page = MakeRect(panel, "Page", {0.f, 0.f}, {1600.f, 920.f});
  page.GetTransform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  page.GetTransform().SetAnchoredPosition({0.f, 0.f});
  page.Add<engine::Image>().SetSprite(engine::Resources().LoadSprite("UI/panel_settings.png"));
  def.page = &page;
  def.pageText = &MakeWords(page, "Text", "", {760.f, 520.f}, {1360.f, 700.f}, 34.f);
  def.deleteRecord =
      &MakeWordKey(page, "DeleteRecord", "Delete the diary", {560.f, 110.f}, {460.f, 90.f});
  def.pageBack =
      &MakePictureButton(page, "BackButton", "UI/button_back.png", {1390.f, 120.f}, {170.f, 170.f});
  page.SetActiveFlag(false);
  panel.SetActiveFlag(false);
  canvas.Add<GrownUpsCorner>(std::move(def));
}

}  // namespace game::scenes
