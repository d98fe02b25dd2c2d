// RectMask: clips everything below its object to the object's rectangle on screen (the
// rectangle's axis-aligned bounds), for drawing and for hit-testing alike.
#pragma once

#include "engine/core/component.h"

namespace engine {

class RectMask : public Component {
 public:
  RectMask() { SetUiRole(UiRole::Mask); }
};

}  // namespace engine
