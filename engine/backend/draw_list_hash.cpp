/*
 * Reduces a draw list, or one quad, to a 64-bit number by feeding its fields in a fixed order into
 * a running hash. Both entry points start from a fresh hasher and share the routine that feeds a
 * quad. Order counts, so the same quads drawn in another order normally give another value.
 */
#include "engine/backend/draw_list_hash.h"

#include <cstring>

namespace engine {
namespace {

// FNV-1a over the bytes of each field; fields are fed one by one so that struct padding never
// takes part.
class Hasher {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001b3ull;
    }
  }
  void Float(float v) {
    if (v == 0.f) v = 0.f;  // -0 and +0 draw the same
    Bytes(&v, sizeof v);
  }
  void U64(std::uint64_t v) { Bytes(&v, sizeof v); }
  void Color4(const Color& c) {
    Float(c.r);
    Float(c.g);
    Float(c.b);
    Float(c.a);
  }
  void Rect4(const Rect& r) {
    Float(r.x);
    Float(r.y);
    Float(r.width);
    Float(r.height);
  }
  std::uint64_t Value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

void Quad(Hasher& h, const DrawQuad& q) {
  h.U64(q.texture ? q.texture->id : 0);
  h.Rect4(q.uv);
  for (const Vec2& c : q.corners) {
    h.Float(c.x);
    h.Float(c.y);
  }
  h.Color4(q.tint);
  h.U64(static_cast<std::uint64_t>(q.material));
  // The flag goes in first and the rectangle only when it applies, so leftover clip values on an
  // unclipped quad cannot change the hash.
  h.U64(q.clipped ? 1 : 0);
  if (q.clipped) h.Rect4(q.clip);
}

}  // namespace

std::uint64_t HashDrawList(const DrawList& list) {
  Hasher h;
  h.U64(static_cast<std::uint64_t>(list.width));
  h.U64(static_cast<std::uint64_t>(list.height));
  h.Color4(list.clear);
  h.U64(list.quads.size());
  for (const DrawQuad& q : list.quads) Quad(h, q);
  return h.Value();
}

std::uint64_t HashQuad(const DrawQuad& quad) {
  Hasher h;
  Quad(h, quad);
  return h.Value();
}

}  // namespace engine
