// An animal as authored content: its picture, its pieces, its animated figure and its sounds.
#pragma once

#include "engine/core/audio_clip.h"
#include "engine/core/sprite.h"

#include "game/content/animal_part_config.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class ResourceStore;
}

namespace game {

/// Content asset Animals/<AnimalId>.json (format: docs/content.md). Immutable once loaded; the
/// setters exist for hand-built configs in tests and tools.
class AnimalConfig {
 public:
  /// An empty animal whose asset name is `animalId`.
  explicit AnimalConfig(std::string animalId) : assetName_(std::move(animalId)) {}

  /// The most `parts` an animal may have (ten times the shipped content's most); more make the
  /// file malformed.
  static constexpr std::size_t kMaxParts = 60;

  /// Builds the animal at resource path `path` ("Animals/Cow"); null after one error line when the
  /// file is malformed, null without a line when it does not exist. Used through
  /// ResourceStore::Load<AnimalConfig>, which caches it.
  static std::shared_ptr<AnimalConfig> LoadAsset(engine::ResourceStore& store,
                                                 const std::string& path);

  /// The asset name: the file name without folder and extension.
  const std::string& AnimalId() const { return assetName_; }
  const engine::SpritePtr& FullSprite() const { return _fullSprite; }
  void SetFullSprite(engine::SpritePtr sprite) { _fullSprite = std::move(sprite); }
  /// The animated figure, as the resource path of its skeleton ("Animals/Cow/skeleton.json");
  /// empty when the animal has none. The animal player builds the figure from it: a scene object
  /// with a SkeletonView showing this skeleton.
  const std::string& Animation() const { return _animation; }
  void SetAnimation(std::string skeletonPath) { _animation = std::move(skeletonPath); }
  /// Same as Animation(), under the name that says what it holds.
  const std::string& AnimationPath() const { return _animation; }
  const std::vector<AnimalPartConfig>& PartConfigs() const { return _partConfigs; }
  void SetPartConfigs(std::vector<AnimalPartConfig> parts) { _partConfigs = std::move(parts); }
  /// The animal's sounds in file order, the spoken ones (its name) in the language spoken now
  /// (SpokenClip), so a language switch reaches an animal loaded before it.
  std::vector<engine::AudioClipPtr> AnimalSounds() const;
  /// Clips that are no spoken line; they play in every language.
  void SetAnimalSounds(std::vector<engine::AudioClipPtr> sounds) {
    _animalSounds = std::move(sounds);
    spokenPaths_.assign(_animalSounds.size(), {});
  }
  /// The clip of the animal's name in the language spoken now: its first sound that is a spoken
  /// line (Voices/en/...); null when it has none. Every caller that says the name asks here.
  engine::AudioClipPtr NameClip() const;

 private:
  engine::AudioClipPtr SoundSpokenNow(std::size_t i) const;

  std::string assetName_;
  engine::SpritePtr _fullSprite;
  std::vector<AnimalPartConfig> _partConfigs;
  std::string _animation;
  std::vector<engine::AudioClipPtr> _animalSounds;
  /// Beside each sound: the English path of a spoken line, empty for other sounds.
  std::vector<std::string> spokenPaths_;
};

using AnimalConfigPtr = std::shared_ptr<const AnimalConfig>;

}  // namespace game
