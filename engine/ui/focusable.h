// Focusable: marks an object that keys and switches can reach. The focus navigator visits the
// focusable objects that a tap could reach now, lower groups first and, within a group, in
// reading order (top row first, left to right); selecting one taps it at its centre.
#pragma once

#include "engine/core/component.h"

namespace engine {

class Focusable : public Component {
 public:
  /// Which round of the focus order the object belongs to (0 first). Default 0.
  int group = 0;
  /// Left out while the focus steps by itself (one-switch mode), so a held switch cannot reach it
  /// by chance; keys still do. Default false.
  bool skippedBySwitch = false;
};

}  // namespace engine
