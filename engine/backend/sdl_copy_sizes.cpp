/*
 * Hashes the keys of picture copies and keeps, in one map, when each region and each of its sizes
 * was seen.
 */
#include "engine/backend/sdl_copy_sizes.h"

#include <iterator>

namespace engine {

std::size_t CopyKeyHash::operator()(const CopyKey& k) const {
  std::uint64_t h = k.texture * 0x9e3779b97f4a7c15ULL;
  for (int v : {static_cast<int>(k.material), k.flip, k.srcX, k.srcY, k.srcW, k.srcH, k.w, k.h})
    h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001b3ULL;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

bool CopySizeHistory::Settled(const CopyKey& key, long frame, long frames) {
  CopyKey region = key;
  region.w = region.h = 0;
  Seen& regionSeen = seen_.try_emplace(region, Seen{frame, frame}).first->second;
  regionSeen.last = frame;
  // Every call in the region's first frame passes, and no size is noted until a later frame.
  if (regionSeen.since == frame) return true;
  Seen& s = seen_.try_emplace(key, Seen{frame, frame}).first->second;
  // A skipped frame restarts the run: with `frames` 3, a size noted from frame 11 on settles at
  // 14.
  if (s.last < frame - 1) s.since = frame;
  s.last = frame;
  return frame - s.since >= frames;
}

void CopySizeHistory::ForgetOlderThan(long frame, long frames) {
  std::erase_if(seen_,
                [frame, frames](const auto& item) { return frame - item.second.last > frames; });
}

}  // namespace engine
