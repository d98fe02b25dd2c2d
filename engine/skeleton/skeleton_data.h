// SkeletonData: the shared, immutable description of a skeleton loaded from its JSON file
// (docs/skeleton-format.md): bones, layers with their pictures, and animations in order.
#pragma once

#include "engine/core/math.h"
#include "engine/core/sprite.h"
#include "engine/skeleton/animation.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class ResourceStore;

struct BoneData {
  std::string name;
  int parent = -1;  ///< index of the parent bone, -1 for a root
  float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
};

/// A picture drawn by a layer, centred at (x, y) in its bone's space at the sprite's native size.
struct PictureData {
  std::string name;
  std::string spritePath;  ///< resource path of the picture
  SpritePtr sprite;        ///< null when the picture could not be loaded (nothing is drawn)
  float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
};

struct LayerData {
  std::string name;
  int bone = 0;
  int picture = -1;  ///< rest picture, -1 for none
  Color color;
  std::vector<PictureData> pictures;

  /// Index of the picture called `name`, or -1.
  int FindPicture(const std::string& name) const;
};

/// Thrown by Parse for a file that does not follow the format; the text names the problem.
class SkeletonFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SkeletonData {
 public:
  /// Turns a sprite path of the file into a sprite (null: none).
  using SpriteLoader = std::function<SpritePtr(const std::string& path)>;

  /// What one file may hold, ten times (or more) what the game's own figures use: a file past
  /// any of these is malformed, before any of it is built.
  static constexpr std::size_t kMaxBones = 100;
  static constexpr std::size_t kMaxLayers = 100;
  static constexpr std::size_t kMaxPicturesPerLayer = 100;
  static constexpr std::size_t kMaxAnimations = 100;
  static constexpr std::size_t kMaxKeys = 2600;  ///< keys of every timeline of every animation

  std::string name;  ///< where it came from, for logs
  Vec2 size;         ///< bounding size in skeleton pixels
  std::vector<BoneData> bones;
  std::vector<LayerData> layers;  ///< in draw order, back to front
  std::vector<Animation> animations;

  /// Parses the JSON text of a skeleton; throws SkeletonFormatError when it is malformed.
  static std::shared_ptr<SkeletonData> Parse(const std::string& text, const SpriteLoader& sprites,
                                             std::string name = {});
  static std::shared_ptr<SkeletonData> Parse(const nlohmann::json& doc, const SpriteLoader& sprites,
                                             std::string name = {});
  /// Loads the skeleton at `path` through the resource store, pictures included. Logs a warning
  /// and yields null when the file is missing or malformed.
  static std::shared_ptr<SkeletonData> LoadAsset(ResourceStore& store, const std::string& path);

  int FindBone(const std::string& boneName) const;
  int FindLayer(const std::string& layerName) const;
  /// The animation called `animationName`, or null.
  const Animation* FindAnimation(const std::string& animationName) const;
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

}  // namespace engine
