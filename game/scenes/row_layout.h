// RowLayout: keeps the children of its object side by side in a centred row, `spacing` apart
// (reference pixels, centre to centre), as children come and go.
#pragma once

#include "engine/core/component.h"

namespace game::scenes {

class RowLayout : public engine::Component {
 public:
  float spacing = 400.f;

 protected:
  void Update() override;
};

}  // namespace game::scenes
