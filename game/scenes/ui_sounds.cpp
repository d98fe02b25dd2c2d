/*
 * Plays clips detached, at the object's position; two of the sounds subscribe to a neighbouring
 * component in Start, the third plays straight from activation.
 */
#include "game/scenes/ui_sounds.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/drag_handle.h"

namespace game::scenes {

// The clip and volume are read when a drag begins, so they may be set after Add. Without a
// DragHandle the component stays silent.
void PickSound::Start() {
  if (auto* handle = Get<engine::DragHandle>()) {
    KeepIn(handle->OnDragBegin().Subscribe([this] {
      engine::AudioSource::PlayDetached(clip, GetTransform().Position(), volume);
    }),
           *this);
  }
}

void ClickSound::Start() {
  if (auto* button = Get<engine::Button>()) {
    KeepIn(button->OnClick().Subscribe([this] {
      engine::AudioSource::PlayDetached(clip, GetTransform().Position(), volume);
    }),
           *this);
  }
}

void ShowSound::OnActivated() {
  engine::AudioSource::PlayDetached(clip, GetTransform().Position(), volume);
}

}  // namespace game::scenes
