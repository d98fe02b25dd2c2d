#include "engine/ui/ui_tree.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/drawable.h"

#include <algorithm>

namespace engine {

namespace {

void FindCanvases(SceneObject& o, std::vector<Canvas*>& out) {
  if (!o.ActiveFlag()) return;
  if (auto* c = o.Get<Canvas>(); c && c->IsRunning()) {
    out.push_back(c);
    return;  // canvases below belong to this one
  }
  for (const auto& ch : o.Children()) FindCanvases(*ch, out);
}

// All four corners are needed because the matrix may rotate: a 100 by 100 square turned by 45
// degrees has bounds about 141 wide.
Rect Bounds(const Mat2D& m, const Rect& r) {
  const Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
                     m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
  return Rect::Around(c);
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not meet give a size of zero, never a negative one.
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

struct Walker {
  Canvas* canvas;
  std::vector<PlacedDrawable>& out;

  // Mirrors Transform's layout rules, carrying the parent's matrix and size down the tree so
  // that each object costs O(1) instead of a walk to the root.
  void Visit(SceneObject& o, const Mat2D& world, Vec2 size, Vec2 pivot, bool clipped, Rect clip) {
    const Rect local{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // The object's first mask clips its own drawables and everything below it.
    for (const auto& c : o.Components()) {
      if (c->GetUiRole() != Component::UiRole::Mask) continue;
      if (c->IsRunning()) {
        const Rect r = Bounds(world, local);
        clip = clipped ? Intersect(clip, r) : r;
        clipped = true;
      }
      break;
    }
    for (const auto& c : o.Components()) {
      if (c->GetUiRole() != Component::UiRole::Drawable || !c->IsRunning()) continue;
      out.push_back({static_cast<Drawable*>(c.get()), canvas, world, local, clipped, clip});
    }
    for (const auto& chp : o.Children()) {
      SceneObject& ch = *chp;
      if (!ch.ActiveFlag() || !ch.Alive()) continue;
      const Transform& t = ch.GetTransform();
      const Vec2 amin = t.AnchorMin(), amax = t.AnchorMax(), piv = t.Pivot();
      const Vec2 chSize = size.Scaled(amax - amin) + t.SizeDelta();
      const Vec2 a{Lerp(amin.x, amax.x, piv.x), Lerp(amin.y, amax.y, piv.y)};
      const Vec2 pos = local.Min() + size.Scaled(a) + t.AnchoredPosition();
      const Mat2D chWorld = world * Mat2D::Trs(pos, t.LocalRotation(), t.LocalScale());
      Visit(ch, chWorld, chSize, piv, clipped, clip);
    }
  }
};

}  // namespace

std::vector<Canvas*> CollectCanvases(Engine& engine) {
  std::vector<Canvas*> out;
  SceneManager& sm = engine.Scenes();
  if (Scene* s = sm.ActiveScene())
    for (const auto& r : s->Roots()) FindCanvases(*r, out);
  for (const auto& r : sm.PersistentScene().Roots()) FindCanvases(*r, out);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->DrawOrder() < b->DrawOrder();
  });
  return out;
}

std::vector<PlacedDrawable> CollectDrawables(Engine& engine) {
  std::vector<PlacedDrawable> out;
  for (Canvas* c : CollectCanvases(engine)) {
    // Must come before the transform is read, so that the matrix and size below match the current
    // screen.
    c->ApplyScreen();
    const Transform& t = c->GetTransform();
    Walker w{c, out};
    w.Visit(c->Object(), t.LocalToWorld(), t.Size(), t.Pivot(), false, {});
  }
  return out;
}

namespace {

// True when the quad puts no pixel on the screen: fully transparent, or its corners' bounds lie
// outside the screen or its clip. Such quads are left out, so that a figure animating off-screen
// (a character waiting beside the board) neither costs drawing nor makes a still screen redraw.
bool Unseen(const DrawQuad& q, const Rect& screen) {
  if (q.tint.a <= 0.f) return true;
  const Rect b = q.Bounds();
  const Rect area = q.clipped ? Intersect(screen, q.clip) : screen;
  // Touching edges count as outside: a quad that ends exactly at x 0 covers no pixel of the
  // screen.
  return b.x + b.width <= area.x || b.x >= area.x + area.width || b.y + b.height <= area.y ||
         b.y >= area.y + area.height;
}

}  // namespace

DrawList BuildDrawList(Engine& engine) {
  DrawList list;
  list.width = engine.Settings().screenWidth;
  list.height = engine.Settings().screenHeight;
  const Rect screen{0.f, 0.f, static_cast<float>(list.width), static_cast<float>(list.height)};
  for (const PlacedDrawable& p : CollectDrawables(engine)) {
    // An index rather than an iterator, since AppendQuads may make the vector reallocate. Only
    // quads from here on belong to this drawable.
    const std::size_t first = list.quads.size();
    p.drawable->AppendQuads(list, p.world);
    if (p.clipped) {
      for (std::size_t i = first; i < list.quads.size(); ++i) {
        DrawQuad& q = list.quads[i];
        // A quad that brings its own clip keeps it, narrowed by the mask.
        q.clip = q.clipped ? Intersect(q.clip, p.clip) : p.clip;
        q.clipped = true;
      }
    }
    // Follows the clipping step because Unseen reads the final clip. remove_if keeps the remaining
    // quads in draw order.
    list.quads.erase(
        std::remove_if(list.quads.begin() + static_cast<std::ptrdiff_t>(first), list.quads.end(),
                       [&screen](const DrawQuad& q) { return Unseen(q, screen); }),
        list.quads.end());
  }
  return list;
}

int HitTestTopmost(const std::vector<PlacedDrawable>& drawables, Vec2 p) {
  // Signed, so that the loop can end below zero; an empty list starts at -1 and is skipped.
  for (int i = static_cast<int>(drawables.size()) - 1; i >= 0; --i) {
    const PlacedDrawable& g = drawables[static_cast<std::size_t>(i)];
    // Drawables that fail a test here let the pointer through to those drawn beneath them.
    if (!g.drawable->Alive() || !g.drawable->HitTestable()) continue;
    if (g.clipped && !g.clip.Contains(p)) continue;
    if (g.drawable->HitTest(p, g.world, g.localRect)) return i;
  }
  return -1;
}

}  // namespace engine
