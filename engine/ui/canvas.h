// Canvas: the root of a tree of UI objects drawn on the screen.
//
// A canvas sits on a root object. Before drawing and before hit-testing, it lays its object out
// over the whole screen: scale = the scaler's factor (1 without a CanvasFitter on the same
// object), size = screen size / scale, pivot in the middle, placed at the screen's centre. Its
// children are then laid out in reference pixels through their anchors. A Canvas below another
// canvas is ignored; its objects belong to the outer canvas.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/scene_changes.h"

namespace engine {

class Canvas : public Component {
 public:
  /// Canvases draw in increasing sort order; equal orders draw in hierarchy order. Default 0.
  int DrawOrder() const { return drawOrder_; }
  void SetDrawOrder(int order) { SceneChanges::Assign(drawOrder_, order); }

  /// Screen pixels per reference pixel for the engine's current screen size.
  float ScaleFactor() const;
  /// Applies the screen size to the canvas object (see the file comment).
  void ApplyScreen();
  /// True for a canvas on a root object (or with no canvas above it).
  bool IsRootCanvas() const;

 protected:
  void OnCreated() override;

 private:
  int drawOrder_ = 0;
};

}  // namespace engine
