// Skeleton: one posed instance of a SkeletonData. Animations write the bones' local values and
// the layers' colours and pictures; UpdateWorldTransforms turns the bones into matrices.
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

struct Layer {
  Color color;
  int picture = -1;  ///< index into the layer's pictures, -1 for none
};

class Skeleton {
 public:
  explicit Skeleton(SkeletonDataPtr data);

  const SkeletonData& Data() const { return *data_; }
  const SkeletonDataPtr& DataPtr() const { return data_; }

  std::vector<Bone>& Bones() { return bones_; }
  const std::vector<Bone>& Bones() const { return bones_; }
  std::vector<Layer>& Layers() { return layers_; }
  const std::vector<Layer>& Layers() const { return layers_; }

  /// Puts every bone and layer back to the values of the data file, and updates the matrices.
  void ResetToRestPose();
  void ResetBonesToRestPose();
  void ResetLayersToRestPose();
  /// Recomputes every bone's world matrix from its local values (parents come first).
  void UpdateWorldTransforms();

  /// The picture a layer shows now, or null.
  const PictureData* VisiblePicture(int layer) const;

 private:
  SkeletonDataPtr data_;
  std::vector<Bone> bones_;
  std::vector<Layer> layers_;
};

}  // namespace engine
