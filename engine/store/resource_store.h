// The resource store: content assets (pictures, sounds, JSON, assets built from JSON) loaded by
// resource path under the content root and cached. Format and rules: docs/content.md.
#pragma once

#include "engine/core/audio_clip.h"
#include "engine/core/sprite.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

/// Why a load yielded nothing.
enum class LoadStatus {
  Ok,
  Missing,    ///< no file at that path (not an error: callers check for null)
  Refused,    ///< the path may not be used: empty, absolute, `..`, backslash, NUL ...
  Malformed,  ///< the file exists but cannot be decoded or does not follow the format
};

/// The outcome of a load that reports instead of logging.
struct LoadError {
  LoadStatus status = LoadStatus::Ok;
  std::string message;  ///< one line: names the path and what is wrong; empty when Ok
  bool cached = false;  ///< the outcome was remembered from an earlier load of the same path
};

/// The places content may live, relative to the game's executable, in the order they are tried:
/// `assets` beside it (a build folder links the source content there) and
/// `../share/<folderName>` (an installed game, wherever its prefix is; left out without a name).
std::vector<std::filesystem::path> AssetsDirsBeside(const std::filesystem::path& executable,
                                                    const std::string& folderName);

/// The first of AssetsDirsBeside(the running executable) that exists, else the last of them;
/// ./assets where the executable's path is unknown. The command line may override it.
std::filesystem::path DefaultAssetsDir(const std::string& folderName);

/// Loads and caches content under one root. Main thread only. Every loaded object is immutable
/// and shared: the same path (and type) loaded twice gives the same object.
///
/// The overloads without a LoadError log on their own: a refused path logs one warning per call, a
/// malformed file one error naming the file and a missing file one info line, both only the first
/// time the path is loaded. The overloads taking a
/// LoadError log nothing and fill it, for loaders that report with more context.
class ResourceStore {
 public:
  /// A larger content file is not read (Malformed).
  static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

  explicit ResourceStore(std::filesystem::path root);
  ~ResourceStore();
  ResourceStore(const ResourceStore&) = delete;
  ResourceStore& operator=(const ResourceStore&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  /// True when `path` is a resource path that stays inside the root: not empty, relative, `/`
  /// between non-empty segments, no `.` or `..` segment, no backslash, no NUL, no control byte.
  /// On false, `why` (when given) says what is wrong.
  static bool IsSafePath(std::string_view path, std::string* why = nullptr);
  /// The id of an asset: its file name without folder and extension ("Animals/Cow.json" -> "Cow").
  static std::string AssetId(std::string_view path);

  /// The file a JSON asset path names: `path` + ".json" when its last segment has no extension.
  static std::string JsonPath(std::string_view path);

  /// True when a file exists at `path` (false for refused paths; logs nothing).
  bool Exists(const std::string& path) const;

  /// A PNG as a whole-texture sprite; null when it cannot load (not a PNG, larger than 4096 on a
  /// side, cut off). It is checked (header, chunks) here and decoded when it is first drawn.
  SpritePtr LoadSprite(const std::string& path);
  SpritePtr LoadSprite(const std::string& path, LoadError& error);
  /// A sprite reference from a content file: a picture path string, or an object
  /// {"texture": path, "rect": [x, y, w, h]} naming a region in pixels from the top-left corner.
  SpritePtr LoadSpriteRef(const nlohmann::json& ref, LoadError& error);

  /// A sound (OGG Vorbis; WAV with 8/16/24/32-bit integer or 32/64-bit float samples), converted
  /// to 48 kHz 16-bit (mono stays mono); null when it cannot load.
  AudioClipPtr LoadClip(const std::string& path);
  AudioClipPtr LoadClip(const std::string& path, LoadError& error);

  /// The bytes of a file; not cached.
  std::optional<std::string> LoadText(const std::string& path);
  std::optional<std::string> LoadText(const std::string& path, LoadError& error);

  /// A parsed JSON file, cached. A path whose last segment has no extension gets ".json", so
  /// content assets are named without it ("WorldMap/Map_Home").
  std::shared_ptr<const nlohmann::json> LoadJson(const std::string& path);
  std::shared_ptr<const nlohmann::json> LoadJson(const std::string& path, LoadError& error);

  /// An asset of type T built by `static std::shared_ptr<T> T::LoadAsset(ResourceStore&, const
  /// std::string& path)`, which returns null on failure after logging what it has to say. Cached
  /// per type and path, failures included (the error is logged once). A refused path loads
  /// nothing and logs a warning on every call.
  template <class T>
  std::shared_ptr<const T> Load(const std::string& path);

  /// Every picture loaded so far that is still cached, in no particular order.
  std::vector<std::shared_ptr<const Texture>> LoadedTextures() const;

  /// Forgets every cached object (objects still held elsewhere stay valid).
  void ClearCache();

 private:
  struct AssetKey {
    std::type_index type;
    std::string path;
    bool operator==(const AssetKey&) const = default;
  };
  struct AssetKeyHash {
    std::size_t operator()(const AssetKey& k) const {
      return std::hash<std::string>()(k.path) ^ (k.type.hash_code() * 0x9e3779b97f4a7c15ULL);
    }
  };
  struct Caches;  // pictures, textures, clips, JSON documents and their failures

  bool CheckPathLogged(const std::string& path) const;
  static void Report(const LoadError& error);
  std::filesystem::path Resolve(const std::string& path) const { return root_ / path; }

  std::filesystem::path root_;
  std::unordered_map<AssetKey, std::shared_ptr<const void>, AssetKeyHash> assets_;
  std::unique_ptr<Caches> caches_;
};

/// The engine's resource store. When none was provided, one rooted at DefaultAssetsDir (with the
/// engine's folder name) is provided on first use. Without any engine alive, a process-wide store
/// is returned.
ResourceStore& Resources();

template <class T>
std::shared_ptr<const T> ResourceStore::Load(const std::string& path) {
  AssetKey key{std::type_index(typeid(T)), path};
  if (auto it = assets_.find(key); it != assets_.end()) {
    return std::static_pointer_cast<const T>(it->second);
  }
  if (!CheckPathLogged(path)) return nullptr;
  std::shared_ptr<const T> asset = T::LoadAsset(*this, path);
  assets_.insert_or_assign(std::move(key), asset);
  return asset;
}

}  // namespace engine
