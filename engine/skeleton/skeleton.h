// Skeleton: one posed instance of a SkeletonData. Animations write the bones' local values and
// the slots' colours and attachments; UpdateWorldTransforms turns the bones into matrices.
#pragma once

#include "engine/core/math.h"
#include "engine/skeleton/skeleton_data.h"

#include <memory>
#include <vector>

namespace engine {

struct Bone {
  float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
  Mat2D world;  ///< bone space to skeleton space, valid after UpdateWorldTransforms
};

struct Slot {
  Color color;
  int attachment = -1;  ///< index into the slot's attachments, -1 for none
};

class Skeleton {
 public:
  explicit Skeleton(SkeletonDataPtr data);

  const SkeletonData& Data() const { return *data_; }
  const SkeletonDataPtr& DataPtr() const { return data_; }

  std::vector<Bone>& Bones() { return bones_; }
  const std::vector<Bone>& Bones() const { return bones_; }
  std::vector<Slot>& Slots() { return slots_; }
  const std::vector<Slot>& Slots() const { return slots_; }

  /// Puts every bone and slot back to the values of the data file, and updates the matrices.
  void ResetToRestPose();
  void ResetBonesToRestPose();
  void ResetSlotsToRestPose();
  /// Recomputes every bone's world matrix from its local values (parents come first).
  void UpdateWorldTransforms();

  /// The attachment a slot shows now, or null.
  const AttachmentData* VisibleAttachment(int slot) const;

 private:
  SkeletonDataPtr data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
};

}  // namespace engine
