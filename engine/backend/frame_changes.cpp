#include "engine/backend/frame_changes.h"

#include "engine/backend/draw_list_hash.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

// Boxes this close are drawn as one: a box of its own costs a pass over the quads and an edge.
constexpr int kJoinGap = 16;
// Past this share of the screen a whole frame is cheaper than the boxes.
constexpr double kWholeFrameShare = 0.6;

int Down(float v) { return static_cast<int>(std::floor(v)); }
int Up(float v) { return static_cast<int>(std::ceil(v)); }

PixelBox Grown(const PixelBox& b, int by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }

// Joins every pair of boxes that overlap or lie within kJoinGap of each other, until none do.
void JoinNeighbours(std::vector<PixelBox>& boxes) {
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size();) {
        if (Grown(boxes[i], kJoinGap).Overlaps(boxes[j])) {
          boxes[i] = boxes[i].Joined(boxes[j]);
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;  // boxes[i] grew: those before it may reach it now
        } else {
          ++j;
        }
      }
  }
}

// Joins the pair whose joined box grows least until at most `most` are left. A joined box can
// come to overlap a third, so neighbours are joined again after each step. Past a few dozen
// scattered boxes the search costs more than it saves: they become one box.
void KeepAtMost(std::vector<PixelBox>& boxes, std::size_t most) {
  if (boxes.size() > 4 * most) {
    PixelBox all;
    for (const PixelBox& box : boxes) all = all.Joined(box);
    boxes.assign(1, all);
  }
  while (boxes.size() > most) {
    std::size_t bi = 0, bj = 1;
    long long best = -1;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const long long growth =
            boxes[i].Joined(boxes[j]).Area() - boxes[i].Area() - boxes[j].Area();
        if (best < 0 || growth < best) {
          best = growth;
          bi = i;
          bj = j;
        }
      }
    boxes[bi] = boxes[bi].Joined(boxes[bj]);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
    JoinNeighbours(boxes);
  }
}

}  // namespace

PixelBox PixelBox::Joined(const PixelBox& o) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::Within(const PixelBox& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

std::vector<QuadMark> MarkQuads(const DrawList& list, int width, int height) {
  const float listW = static_cast<float>(list.width > 0 ? list.width : width);
  const float listH = static_cast<float>(list.height > 0 ? list.height : height);
  const float sx = static_cast<float>(width) / listW;
  const float sy = static_cast<float>(height) / listH;
  const PixelBox screen{0, 0, width, height};
  std::vector<QuadMark> marks;
  marks.reserve(list.quads.size());
  for (const DrawQuad& q : list.quads) {
    QuadMark& mark = marks.emplace_back();
    mark.look = HashQuad(q);
    if (!q.InReach()) continue;  // draws nothing
    const Rect b = q.Bounds();
    PixelBox box{Down(b.x * sx) - 1, Down((listH - (b.y + b.height)) * sy) - 1,
                 Up((b.x + b.width) * sx) + 1, Up((listH - b.y) * sy) + 1};
    if (q.clipped) {
      box =
          box.Within({Down(q.clip.x * sx) - 1, Down((listH - (q.clip.y + q.clip.height)) * sy) - 1,
                      Up((q.clip.x + q.clip.width) * sx) + 1, Up((listH - q.clip.y) * sy) + 1});
    }
    box = box.Within(screen);
    if (!box.Empty()) mark.box = box;
  }
  return marks;
}

FrameChanges CompareFrames(const std::vector<QuadMark>& before, const std::vector<QuadMark>& after,
                           int width, int height) {
  // How often each look shows in each frame; quads that draw nothing take no part.
  std::unordered_map<std::uint64_t, std::pair<int, int>> counts;
  for (const QuadMark& m : before)
    if (!m.box.Empty()) ++counts[m.look].first;
  for (const QuadMark& m : after)
    if (!m.box.Empty()) ++counts[m.look].second;
  auto stayed = [&counts](const QuadMark& m) {
    const auto& [was, is] = counts.at(m.look);
    return was == is;
  };

  FrameChanges changes;
  // The quads that stayed must keep their order, or a pixel under two of them may change.
  std::size_t a = 0, b = 0;
  for (;;) {
    while (a < before.size() && (before[a].box.Empty() || !stayed(before[a]))) ++a;
    while (b < after.size() && (after[b].box.Empty() || !stayed(after[b]))) ++b;
    if (a == before.size() || b == after.size()) break;
    if (before[a].look != after[b].look) {
      changes.everything = true;
      return changes;
    }
    ++a;
    ++b;
  }
  if (a != before.size() || b != after.size()) {
    changes.everything = true;
    return changes;
  }

  for (const std::vector<QuadMark>* frame : {&before, &after})
    for (const QuadMark& m : *frame)
      if (!m.box.Empty() && !stayed(m)) changes.boxes.push_back(m.box);
  JoinNeighbours(changes.boxes);
  KeepAtMost(changes.boxes, kMaxChangedBoxes);
  long long area = 0;
  for (const PixelBox& box : changes.boxes) area += box.Area();
  if (static_cast<double>(area) > kWholeFrameShare * width * height) {
    changes.everything = true;
    changes.boxes.clear();
  }
  return changes;
}

}  // namespace engine
