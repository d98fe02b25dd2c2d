// Skeleton files: parsing, then every animation posed at a few moments and the world transforms
// worked out, as a figure on screen does.
#include "fuzz/fuzz_support.h"

#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const engine::SpritePtr picture = engine::Sprite::FromTexture(
      engine::Texture::Create(4, 4, std::vector<std::uint8_t>(64, 255), "fuzz.png"));
  std::shared_ptr<engine::SkeletonData> skeleton;
  try {
    skeleton = engine::SkeletonData::Parse(
        std::string(fuzzing::Bytes(data, size)), [](const std::string&) { return picture; },
        "fuzz.json");
  } catch (const engine::SkeletonFormatError&) {
    return 0;
  }
  engine::Skeleton figure(skeleton);
  for (const engine::Animation& animation : skeleton->animations) {
    for (float t : {0.f, 0.25f, animation.duration * 0.5f, animation.duration, 1e4f}) {
      figure.ResetToRestPose();
      animation.Apply(figure, t);
      figure.UpdateWorldTransforms();
    }
  }
  return 0;
}
