#include "engine/skeleton/skeleton.h"

#include <stdexcept>

namespace engine {

Skeleton::Skeleton(SkeletonDataPtr data) : data_(std::move(data)) {
  if (!data_) throw std::invalid_argument("Skeleton needs skeleton data");
  bones_.resize(data_->bones.size());
  slots_.resize(data_->slots.size());
  ResetToRestPose();
}

void Skeleton::ResetToRestPose() {
  ResetBonesToRestPose();
  ResetSlotsToRestPose();
  UpdateWorldTransforms();
}

void Skeleton::ResetBonesToRestPose() {
  const auto& setup = data_->bones;
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    Bone& b = bones_[i];
    b.x = setup[i].x;
    b.y = setup[i].y;
    b.rotation = setup[i].rotation;
    b.scaleX = setup[i].scaleX;
    b.scaleY = setup[i].scaleY;
  }
}

void Skeleton::ResetSlotsToRestPose() {
  const auto& setup = data_->slots;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].color = setup[i].color;
    slots_[i].attachment = setup[i].attachment;
  }
}

void Skeleton::UpdateWorldTransforms() {
  const auto& setup = data_->bones;
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    Bone& b = bones_[i];
    const Mat2D local = Mat2D::Trs({b.x, b.y}, b.rotation, {b.scaleX, b.scaleY});
    const int parent = setup[i].parent;
    b.world = parent < 0 ? local : bones_[static_cast<std::size_t>(parent)].world * local;
  }
}

const AttachmentData* Skeleton::VisibleAttachment(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
  const int a = slots_[static_cast<std::size_t>(slot)].attachment;
  const auto& list = data_->slots[static_cast<std::size_t>(slot)].attachments;
  if (a < 0 || a >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(a)];
}

}  // namespace engine
