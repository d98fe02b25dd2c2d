/*
 * Holds the changing pose beside shared data that stays as loaded. Bones and layers have the same
 * count and order as in the data, so one index addresses both. A pose is made by resetting the
 * local values, letting animations overwrite them and then calling UpdateWorldTransforms.
 */
#include "engine/skeleton/skeleton.h"

#include <stdexcept>

namespace engine {

Skeleton::Skeleton(SkeletonDataPtr data) : data_(std::move(data)) {
  if (!data_) throw std::invalid_argument("Skeleton needs skeleton data");
  bones_.resize(data_->bones.size());
  layers_.resize(data_->layers.size());
  ResetToRestPose();
}

void Skeleton::ResetToRestPose() {
  ResetBonesToRestPose();
  ResetLayersToRestPose();
  UpdateWorldTransforms();
}

// Leaves the world matrices as they were; they match the local values again only after
// UpdateWorldTransforms.
void Skeleton::ResetBonesToRestPose() {
  const auto& rest = data_->bones;
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    Bone& b = bones_[i];
    b.x = rest[i].x;
    b.y = rest[i].y;
    b.rotation = rest[i].rotation;
    b.scaleX = rest[i].scaleX;
    b.scaleY = rest[i].scaleY;
  }
}

void Skeleton::ResetLayersToRestPose() {
  const auto& rest = data_->layers;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    layers_[i].color = rest[i].color;
    layers_[i].picture = rest[i].picture;
  }
}

void Skeleton::UpdateWorldTransforms() {
  const auto& rest = data_->bones;
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    Bone& b = bones_[i];
    const Mat2D local = Mat2D::Trs({b.x, b.y}, b.rotation, {b.scaleX, b.scaleY});
    const int parent = rest[i].parent;
    // A parent has a lower index than its child, so its matrix is already the one from this pass.
    // The product takes a point from bone space through the parent into skeleton space.
    b.world = parent < 0 ? local : bones_[static_cast<std::size_t>(parent)].world * local;
  }
}

const PictureData* Skeleton::VisiblePicture(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return nullptr;
  const int a = layers_[static_cast<std::size_t>(layer)].picture;
  const auto& list = data_->layers[static_cast<std::size_t>(layer)].pictures;
  if (a < 0 || a >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(a)];
}

}  // namespace engine
