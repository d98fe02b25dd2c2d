// Small sounds that answer a touch at once (a card picked up, a button pressed) or go with
// something that comes on screen (the curtain closing over a scene). One sound per kind, the same
// everywhere.
#pragma once

#include "engine/core/audio_clip.h"
#include "engine/core/component.h"

namespace game::scenes {

/// Plays `clip` when the drag handle on the same object starts a drag.
class PickSound : public engine::Component {
 public:
  engine::AudioClipPtr clip;
  float volume = 0.8f;

 protected:
  void Start() override;
};

/// Plays `clip` when the button on the same object is clicked.
class ClickSound : public engine::Component {
 public:
  engine::AudioClipPtr clip;
  float volume = 0.8f;

 protected:
  void Start() override;
};

/// Plays `clip` each time its object comes on screen (becomes active).
class ShowSound : public engine::Component {
 public:
  engine::AudioClipPtr clip;
  float volume = 0.8f;

 protected:
  void OnActivated() override;
};

}  // namespace game::scenes
