/*
 * Shows a timed party: pictures of the given animals hop in one or two rows while confetti falls
 * and a fanfare plays. Play builds the objects, switches the view on, then poses everything anew
 * each frame from the elapsed time until time runs out or a finger goes down, and finally destroys
 * what it built. The view's active flag doubles as the playing state, so touches count only while
 * it is on. Positions are computed from the start values and the time, never accumulated, so the
 * frame rate does not change the paths.
 */
#include "game/characters/celebration.h"

#include "engine/async/awaitables.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// Bright confetti colours, picked in turn.
constexpr engine::Color kConfettiColors[] = {
    {0.98f, 0.33f, 0.42f, 1.f}, {1.f, 0.8f, 0.2f, 1.f},    {0.3f, 0.75f, 0.35f, 1.f},
    {0.25f, 0.6f, 0.98f, 1.f},  {0.72f, 0.4f, 0.95f, 1.f}, {1.f, 0.55f, 0.15f, 1.f},
};

}  // namespace

void Celebration::OnCreated() {
  KeepIn(engine::PointerRouter::Ensure(GetEngine())
             .FingerDown()
             .Subscribe([this](const engine::Vec2&) {
               if (Playing()) touched_ = true;
             }),
         *this);
}

engine::AsyncOp<> Celebration::Play(std::vector<AnimalConfigPtr> animals, bool modeFinished) {
  if (!def_.view) co_return;
  const bool still = GetEngine().Settings().ReducedMotion();
  Build(animals, still ? 0 : (modeFinished ? kModeConfetti : kLocationConfetti));
  // Cleared before the view goes active, so a touch left over from the last celebration cannot end
  // this one at once.
  touched_ = false;
  def_.view->SetActiveFlag(true);
  engine::Log::Info(modeFinished ? "Celebration mode" : "Celebration location");
  const engine::AudioClipPtr& clip = modeFinished ? def_.modeFanfare : def_.fanfare;
  if (def_.audio && clip) def_.audio->PlayOnTop(clip);
  const float seconds = modeFinished ? kModeSeconds : kLocationSeconds;
  // The component may be destroyed while the coroutine waits for a frame; the check after the wait
  // comes before any member is read again.
  engine::Ref<Celebration> self(this);
  for (float t = 0.f; t < seconds && !touched_;
       t += static_cast<float>(GetEngine().GetTime().DeltaTime())) {
    Pose(still ? 0.f : t);
    co_await engine::NextFrame();
    if (!self) co_return;
  }
  // Only a touch cuts the fanfare; when the time runs out, the sound is left to finish.
  if (def_.audio && touched_) def_.audio->Stop();
  Clear();
  def_.view->SetActiveFlag(false);
}

void Celebration::Build(const std::vector<AnimalConfigPtr>& animals, int confetti) {
  Clear();
  std::vector<AnimalConfigPtr> shown;
  for (const auto& a : animals)
    if (a && a->FullSprite()) shown.push_back(a);
  if (def_.animals) {
    // One row of up to four, else two rows, the first one the longer; feet on each row's line.
    const std::size_t count = shown.size();
    // Five animals split into 3 and 2, seven into 4 and 3.
    const std::size_t first = count <= 4 ? count : (count + 1) / 2;
    const float gap = kAnimalBox * 1.05f;
    for (std::size_t i = 0; i < count; ++i) {
      const bool top = i < first;
      const std::size_t inRow = top ? first : count - first;
      const float col = static_cast<float>(top ? i : i - first);
      // With a box of 300, a single row has its feet at -150; two rows have theirs at 45 and -315.
      const float y =
          count <= 4 ? -kAnimalBox * 0.5f : (top ? kAnimalBox * 0.15f : -kAnimalBox * 1.05f);
      engine::SceneObject& o = def_.animals->CreateChild(shown[i]->AnimalId());
      auto& image = o.Add<engine::Image>();
      image.SetSprite(shown[i]->FullSprite());
      image.SetHitTestable(false);
      const engine::Vec2 size = shown[i]->FullSprite()->PictureSize();
      auto& t = o.GetTransform();
      t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      t.SetPivot({0.5f, 0.f});  // hops and waves stand on the feet
      // The longer side fills the box and the proportions stay: a 600 by 400 picture becomes 300
      // by 200.
      t.SetSize(size * (kAnimalBox / std::max(size.x, size.y)));
      // Centres the row on 0 with a gap of 315: three animals stand at -315, 0 and 315, two at
      // -157.5 and 157.5.
      const engine::Vec2 rest{(col - static_cast<float>(inRow - 1) * 0.5f) * gap, y};
      t.SetAnchoredPosition(rest);
      row_.push_back({&o, rest});
    }
  }
  if (def_.confetti) {
    const engine::Vec2 area = def_.confetti->GetTransform().Size();
    for (int i = 0; i < confetti; ++i) {
      engine::SceneObject& o = def_.confetti->CreateChild("Confetti");
      auto& image = o.Add<engine::Image>();
      image.SetColor(kConfettiColors[static_cast<std::size_t>(i) % std::size(kConfettiColors)]);
      image.SetHitTestable(false);
      auto& t = o.GetTransform();
      t.SetAnchors({0.f, 0.f}, {0.f, 0.f});
      // Each Next call advances the shared state, so adding or reordering calls here changes the
      // look of the pieces that follow.
      t.SetSize({14.f + 12.f * Next(), 22.f + 14.f * Next()});
      Piece p;
      p.object = &o;
      // Spread above the top edge, so they rain in one after another.
      p.start = {area.x * Next(), area.y + 30.f + area.y * 0.9f * Next()};
      // Speeds run from 260 to just under 480. In a layer 1080 high, the slowest piece starting at
      // the lowest height, 1110, is at 70 after 4 s.
      p.fall = 260.f + 220.f * Next();
      p.sway = 20.f + 40.f * Next();
      p.spin = (Next() - 0.5f) * 540.f;
      p.phase = 2.f * kPi * Next();
      pieces_.push_back(p);
    }
  }
  Pose(0.f);
}

void Celebration::Pose(float t) {
  // Under reduced motion the animals do not hop: they fade in where they stand, and no confetti
  // falls.
  const bool calm = GetEngine().Settings().ReducedMotion();
  for (std::size_t i = 0; i < row_.size(); ++i) {
    engine::SceneObject* o = row_[i].object.Get();
    if (!o) continue;
    if (calm) {
      o->GetTransform().SetAnchoredPosition(row_[i].rest);
      o->GetTransform().SetLocalRotation(0.f);
      if (auto* image = o->Get<engine::Image>())
        image->SetColor({1.f, 1.f, 1.f, std::min(1.f, t / kCalmFadeSeconds)});
      continue;
    }
    // Each animal hops in its turn and waves (tilts side to side) as it goes.
    const float beat = t * 1.6f + static_cast<float>(i) * 0.37f;
    auto& tr = o->GetTransform();
    // The absolute sine makes a hop of each whole beat, 0.625 s long. Animal 0 starts on the
    // ground; animal 1 starts at beat 0.37, about 64 pixels up.
    tr.SetAnchoredPosition(row_[i].rest +
                           engine::Vec2{0.f, kJumpHeight * std::fabs(std::sin(kPi * beat))});
    // Without the absolute value the sign flips from hop to hop, so the animal leans one way on
    // one hop and the other way on the next.
    tr.SetLocalRotation(7.f * std::sin(kPi * beat));
  }
  for (Piece& p : pieces_) {
    engine::SceneObject* o = p.object.Get();
    if (!o) continue;
    if (calm) {
      o->SetActiveFlag(false);
      continue;
    }
    auto& tr = o->GetTransform();
    tr.SetAnchoredPosition(
        {p.start.x + p.sway * std::sin(p.phase + t * 3.f), p.start.y - p.fall * t});
    tr.SetLocalRotation(p.spin * t);
  }
}

void Celebration::Clear() {
  // The references are tested because an object may already have been destroyed elsewhere.
  for (auto& a : row_)
    if (a.object) engine::SceneObject::Destroy(a.object.Get());
  row_.clear();
  for (auto& p : pieces_)
    if (p.object) engine::SceneObject::Destroy(p.object.Get());
  pieces_.clear();
}

// The state must never be 0, since the shifts would keep it 0 for good. It carries on between
// celebrations, so a second one gets different confetti.
float Celebration::Next() {
  // xorshift32
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The upper 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and never
  // rounds up to 1.
  return static_cast<float>(state_ >> 8) / 16777216.f;
}

}  // namespace game
