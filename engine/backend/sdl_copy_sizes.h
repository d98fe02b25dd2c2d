// What the window's scaled and turned copies of a picture are keyed by, and the record of the
// sizes a picture's region was drawn at, which tells when a size has held long enough to be
// worth a copy of its own (a picture whose size animates would otherwise get a new copy, and a
// decode, every frame).
#pragma once

#include "engine/render/draw_list.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

/// A picture's region at a size on screen (size 0: the region at any size, for its history).
struct CopyKey {
  std::uint64_t texture = 0;
  Material material = Material::Default;
  int flip = 0;  // 1 mirrored across, 2 up and down
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  int w = 0, h = 0;
  bool operator==(const CopyKey&) const = default;
};

struct CopyKeyHash {
  std::size_t operator()(const CopyKey& k) const;
};

class CopySizeHistory {
 public:
  /// True once the key's size has been seen in `frames` + 1 drawn frames in a row, or at once
  /// for a region not drawn before (taken to stand still). Notes the key as seen in `frame`.
  bool Settled(const CopyKey& key, long frame, long frames);
  /// Forgets what was last seen more than `frames` drawn frames before `frame`.
  void ForgetOlderThan(long frame, long frames);
  void Clear() { seen_.clear(); }

 private:
  struct Seen {
    long since = 0;  // first of the consecutive drawn frames it was seen in
    long last = 0;
  };
  std::unordered_map<CopyKey, Seen, CopyKeyHash> seen_;
};

}  // namespace engine
