// RowLayout: keeps the children of its object side by side in a centred row, `spacing` apart
// (reference pixels, centre to centre), as children come and go. It arranges them late in every
// frame, so children created by a routine never show a frame out of place.
#pragma once

#include "engine/core/component.h"

namespace game::scenes {

class RowLayout : public engine::Component {
 public:
  float spacing = 400.f;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void Arrange();

  int hook_ = 0;
};

}  // namespace game::scenes
