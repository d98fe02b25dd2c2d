// The UI tree as one frame sees it: every drawable of every canvas, in draw order, with its
// world matrix. Drawing and hit-testing both walk this list.
#pragma once

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

#include <vector>

namespace engine {

class Engine;
class Drawable;
class Canvas;

struct PlacedDrawable {
  Drawable* drawable = nullptr;  ///< valid for the frame it was collected in (check Alive())
  Canvas* canvas = nullptr;      ///< the root canvas it belongs to
  Mat2D world;                   ///< local-to-world (screen pixels) of the drawable's object
  Rect localRect;                ///< the object's rectangle in its local space
  bool clipped = false;          ///< inside a RectMask
  Rect clip;                     ///< screen rectangle of the innermost RectMask
};

/// Root canvases of the loaded scenes (active scene first, then objects kept across loads) that
/// are active and enabled, sorted by sort order, equal orders in hierarchy order.
std::vector<Canvas*> CollectCanvases(Engine& engine);

/// Lays every canvas out for the screen and lists its active, enabled drawables in draw order
/// (back to front): canvases by sort order, then depth first in hierarchy order, an object's
/// own drawables before its children.
std::vector<PlacedDrawable> CollectDrawables(Engine& engine);

/// The draw list of the current frame: the screen size from the engine's settings, a black clear
/// colour and every drawable's quads, back to front.
DrawList BuildDrawList(Engine& engine);

/// Index in `drawables` of the topmost hit-test target under `screenPoint` (the last drawn one
/// that passes its HitTest and its mask), or -1.
int HitTestTopmost(const std::vector<PlacedDrawable>& drawables, Vec2 screenPoint);

}  // namespace engine
