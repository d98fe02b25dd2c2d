// A small playable scene for the automation driver: three pieces on the left, their three
// silhouettes on the right and a button. A right drop logs "Demo match <piece>", hides the piece
// and colours its silhouette; a wrong drop logs "Demo miss <piece>" and the piece flies back;
// the button logs "Demo button clicked".
//
// Paths: Canvas/Pieces/Piece_<i>, Canvas/Targets/Target_<i>, Canvas/Button (i = 0, 1, 2).
#pragma once

#include "engine/core/scene.h"

namespace dragdrop_test {

void BuildDragDemo(engine::Scene& scene);

}  // namespace dragdrop_test
