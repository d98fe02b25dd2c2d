#include "engine/audio/audio_listener.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
// Read by the audio thread on every block, written by the main thread.
std::atomic<float> g_volume{1.f};

// How many listener components of the running engine are active: with none, which is how the
// game plays, a source needs no search of the scenes for one.
struct ActiveListeners {
  int count = 0;
};
}  // namespace

void AudioListener::OnActivated() { ++GetEngine().RunState<ActiveListeners>().count; }

void AudioListener::OnDeactivated() { --GetEngine().RunState<ActiveListeners>().count; }

void AudioListener::SetVolume(float volume) {
  g_volume.store(std::clamp(volume, 0.f, 1.f), std::memory_order_relaxed);
}

float AudioListener::Volume() { return g_volume.load(std::memory_order_relaxed); }

Vec2 AudioListener::HearingPoint() {
  if (!Engine::Exists() || Engine::Current().RunState<ActiveListeners>().count <= 0) return {};
  if (auto* l = Engine::Current().Scenes().FindComponent<AudioListener>())
    return l->GetTransform().Position();
  return {};
}

}  // namespace engine
