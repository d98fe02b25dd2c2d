/*
 * Turns resource paths into text, JSON, pictures and sounds read from below one assets folder, and
 * remembers how each parsed or decoded load ended. Every typed loader follows one path: look in
 * its cache, read the bytes through LoadText, decode them, then store the object or the error
 * under the path. LoadText holds the path check and the file rules, so the other loaders rely on
 * it for both. Failures come back through a LoadError, and the overloads without that parameter
 * log it by way of Report. Cached results, failures included, stay until ClearCache.
 */
#include "engine/store/resource_store.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/detail/decoders.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A cached outcome: the object, or why there is none (so a failure is reported once).
template <class T>
struct Outcome {
  // Null when the load failed, with the reason in error. Shared ownership keeps an object alive
  // for its holders after the cache has dropped it.
  std::shared_ptr<const T> value;
  LoadError error;
};

// Looks for a dot in the last segment only: "v1.2/level" has no extension, while "maps/level.json"
// and "maps/.level" count as having one.
bool HasExtension(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view leaf = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return leaf.find('.') != std::string_view::npos;
}

// Keeps a log message on one line whatever the path holds: a newline (0x0a) comes out as the four
// characters \x0a. The cast to unsigned char matters where char is signed, because UTF-8 bytes
// would then be negative, fall below 0x20 and be escaped too.
std::string Quote(std::string_view path) {
  std::string out = "\"";
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      out += hex[static_cast<unsigned char>(c) & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

// One map per kind of result, since the same path may be asked for as different types. JSON
// entries are keyed by the name after JsonPath, so "maps/one" and "maps/one.json" share an entry.
// Nothing here locks the maps, so loads on one store must not overlap across threads.
struct ResourceStore::Caches {
  std::unordered_map<std::string, Outcome<Texture>> textures;
  std::unordered_map<std::string, Outcome<Sprite>> sprites;  // key: path, or path#x,y,w,h
  std::unordered_map<std::string, Outcome<AudioClip>> clips;
  std::unordered_map<std::string, Outcome<nlohmann::json>> json;
};

// For /opt/x/bin/game and the folder name "demo" this gives /opt/x/bin/assets, then
// /opt/x/share/demo. The order is the order of preference in DefaultAssetsDir. Only path text is
// handled, so neither folder has to exist.
std::vector<fs::path> AssetsDirsBeside(const fs::path& executable, const std::string& folderName) {
  const fs::path dir = executable.parent_path();
  if (folderName.empty()) return {dir / "assets"};
  return {dir / "assets", (dir.parent_path() / "share" / folderName).lexically_normal()};
}

fs::path DefaultAssetsDir(const std::string& folderName) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Without the link the program's own place is unknown, so the folder is taken relative to the
  // working directory.
  if (ec) return fs::path("assets");
  const std::vector<fs::path> candidates = AssetsDirsBeside(exe, folderName);
  for (const fs::path& dir : candidates) {
    if (fs::is_directory(dir, ec)) return dir;
  }
  // No candidate exists. The last one is returned anyway, so the store still gets a root and later
  // loads report their files as missing.
  return candidates.back();
}

ResourceStore::ResourceStore(fs::path root)
    : root_(std::move(root)), caches_(std::make_unique<Caches>()) {}

// Defined here because destroying caches_ needs the complete Caches type, which only this source
// file has.
ResourceStore::~ResourceStore() = default;

// Judges the text of the path alone and never touches the disk. The first broken rule ends the
// check and is written to `why`, which may be null. Callers use path.back() after a true result,
// which relies on the empty path being refused first.
bool ResourceStore::IsSafePath(std::string_view path, std::string* why) {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (path.empty()) return fail("the path is empty");
  if (path.front() == '/') return fail("the path is absolute");
  for (char c : path) {
    if (c == '\0') return fail("the path contains a NUL byte");
    if (c == '\\') return fail("the path contains a backslash");
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      return fail("the path contains a control character");
    }
  }
  std::size_t start = 0;
  // Walks the segments between slashes. "a//b" has an empty segment ending at 2, before the size
  // of 4, and is refused; "a/b/" has its empty segment at the very end, where end equals the size,
  // and passes. Segments are compared whole, so "a..b" is an ordinary name.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "..") return fail("the path contains a '..' segment");
    if (segment == ".") return fail("the path contains a '.' segment");
    // A trailing slash names a folder, which is a different matter (see Exists/Read): only
    // empty segments inside the path are refused.
    if (segment.empty() && end != path.size()) return fail("the path contains an empty segment");
    start = end + 1;
  }
  return true;
}

std::string ResourceStore::AssetId(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string_view leaf = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = leaf.rfind('.');
  // Only the last extension goes: "ui/icon.big.png" gives "icon.big". A dot in first position is
  // kept as part of the name, so ".hidden" does not become empty.
  if (dot != std::string_view::npos && dot > 0) leaf = leaf.substr(0, dot);
  return std::string(leaf);
}

bool ResourceStore::CheckPathLogged(const std::string& path) const {
  std::string why;
  if (IsSafePath(path, &why)) return true;
  Log::Warning("Refused resource path " + Quote(path) + ": " + why + "; nothing was loaded.");
  return false;
}

void ResourceStore::Report(const LoadError& error) {
  // The flag is set only on a cache hit. A failure first received through an overload with a
  // LoadError is therefore not logged by a later call without one; the first receiver has to
  // report it.
  if (error.cached) return;  // reported when it was first loaded
  switch (error.status) {
    case LoadStatus::Ok:
      return;
    case LoadStatus::Missing:
      Log::Info(error.message);
      return;
    case LoadStatus::Refused:
      Log::Warning(error.message);
      return;
    case LoadStatus::Malformed:
      Log::Error(error.message);
      return;
  }
}

std::string ResourceStore::JsonPath(std::string_view path) {
  std::string file(path);
  // An empty path and a folder path stay as they are, so LoadText judges what the caller wrote and
  // not a made-up ".json" name. A dot already in the leaf also blocks the suffix: "maps/v1.2" is
  // looked up under exactly that name.
  if (!path.empty() && path.back() != '/' && !HasExtension(path)) file += ".json";
  return file;
}

bool ResourceStore::Exists(const std::string& path) const {
  if (!IsSafePath(path) || path.back() == '/') return false;
  std::error_code ec;
  return fs::is_regular_file(Resolve(path), ec);
}

std::optional<std::string> ResourceStore::LoadText(const std::string& path) {
  LoadError error;
  auto text = LoadText(path, error);
  Report(error);
  return text;
}

std::optional<std::string> ResourceStore::LoadText(const std::string& path, LoadError& error) {
  // Clears whatever an earlier call left in the caller's object, as the success path at the end
  // does not write to it.
  error = {};
  std::string why;
  if (!IsSafePath(path, &why)) {
    error = {LoadStatus::Refused,
             "Refused resource path " + Quote(path) + ": " + why + "; nothing was loaded."};
    return std::nullopt;
  }
  const fs::path file = Resolve(path);
  const auto missing = [&] {
    error = {LoadStatus::Missing, "No asset at " + Quote(path) + "."};
    return std::nullopt;
  };
  if (path.back() == '/') return missing();
  // Opened without waiting (a pipe in the content's place must not hang the game), then read in
  // one go into a string of the file's size.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // A parent that is a plain file (ENOTDIR) or a loop of links (ELOOP) counts as an absent
    // asset, which Report logs as information. Other failures, such as denied permission, are
    // logged as errors.
    if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) return missing();
    error = {LoadStatus::Malformed, "Cannot read " + Quote(path) + "."};
    return std::nullopt;
  }
  struct stat st {};
  // Checked on the open descriptor, so the type and size belong to the very file that is read
  // below. A folder can be opened read-only and is sorted out here as missing.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return missing();
  }
  // The largest shipped file is well under a megabyte; a far larger one is a mistake or an attack,
  // and is not read into memory.
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes) {
    ::close(fd);
    error = {LoadStatus::Malformed, "Content error in " + path + ": the file is larger than " +
                                        std::to_string(kMaxFileBytes >> 20) + " MB."};
    return std::nullopt;
  }
  // The file as it was measured: read until that many bytes came (or it ended sooner), with no
  // read more to find its end.
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  bool failed = false;
  // One read may return fewer bytes than asked for, so the loop continues from `got`. An
  // interrupted read is retried; a result of 0 means the file ended early. An empty file skips the
  // loop and gives an empty string, which is a success and not nullopt.
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (failed) {
    error = {LoadStatus::Malformed, "Cannot read " + Quote(path) + "."};
    return std::nullopt;
  }
  // Cuts off the zero bytes left over when the file turned out shorter than measured.
  text.resize(got);
  return text;
}

std::shared_ptr<const nlohmann::json> ResourceStore::LoadJson(const std::string& path) {
  LoadError error;
  auto doc = LoadJson(path, error);
  Report(error);
  return doc;
}

std::shared_ptr<const nlohmann::json> ResourceStore::LoadJson(const std::string& path,
                                                              LoadError& error) {
  const std::string file = JsonPath(path);
  if (auto it = caches_->json.find(file); it != caches_->json.end()) {
    error = it->second.error;
    error.cached = true;
    return it->second.value;
  }
  auto text = LoadText(file, error);
  if (error.status == LoadStatus::Refused) return nullptr;  // not cached: refused every time
  Outcome<nlohmann::json> outcome;
  if (text) {
    try {
      // When parse throws, the assignment never happens and the value stays null beside the error
      // set below.
      outcome.value = std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text));
    } catch (const nlohmann::json::exception& e) {
      // e.what() looks like "[json.exception.parse_error.101] parse error at line 3, column 5:
      // syntax error ..." (or "[json.exception.out_of_range.406] number overflow parsing
      // '1e400'" for a number beyond the double range); keep the part after the tag.
      std::string what = e.what();
      if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
      error = {LoadStatus::Malformed, "Content error in " + file + ": bad JSON: " + what};
    }
  }
  // Missing and malformed files are remembered as well: a file added or corrected on disk is not
  // seen until ClearCache.
  outcome.error = error;
  caches_->json.emplace(file, outcome);
  return outcome.value;
}

SpritePtr ResourceStore::LoadSprite(const std::string& path) {
  LoadError error;
  auto sprite = LoadSprite(path, error);
  Report(error);
  return sprite;
}

SpritePtr ResourceStore::LoadSprite(const std::string& path, LoadError& error) {
  error = {};
  if (auto it = caches_->sprites.find(path); it != caches_->sprites.end()) {
    error = it->second.error;
    error.cached = true;
    return it->second.value;
  }
  Outcome<Texture> texture;
  if (auto it = caches_->textures.find(path); it != caches_->textures.end()) {
    texture = it->second;
  } else {
    auto bytes = LoadText(path, error);
    if (error.status == LoadStatus::Refused) return nullptr;
    if (bytes) {
      std::string why;
      texture.value = detail::DecodePicture(std::move(*bytes), path, why);
      if (!texture.value) {
        error = {LoadStatus::Malformed, "Cannot load picture " + Quote(path) + ": " + why + "."};
      }
    } else if (error.status == LoadStatus::Missing) {
      // Only the wording changes; the status stays Missing, so Report still logs it as
      // information.
      error.message = "No picture at " + Quote(path) + ".";
    }
    texture.error = error;
    caches_->textures.emplace(path, texture);
  }
  // A failed picture also gets a sprite entry, with a null value and the picture's error, so the
  // next call ends at the first lookup without reading the file again.
  Outcome<Sprite> sprite;
  sprite.error = texture.error;
  if (texture.value) sprite.value = Sprite::FromTexture(texture.value, path);
  caches_->sprites.emplace(path, sprite);
  error = sprite.error;
  return sprite.value;
}

// Takes either a plain path for the whole picture or an object for a part of it. Nothing is logged
// here; the shape errors name no file, so the caller has to add where the reference stood.
SpritePtr ResourceStore::LoadSpriteRef(const nlohmann::json& ref, LoadError& error) {
  error = {};
  if (ref.is_string()) return LoadSprite(ref.get<std::string>(), error);
  if (!ref.is_object()) {
    error = {LoadStatus::Malformed, "a sprite must be a picture path or {\"texture\", \"rect\"}"};
    return nullptr;
  }
  const auto tex = ref.find("texture");
  const auto rect = ref.find("rect");
  if (tex == ref.end() || !tex->is_string()) {
    error = {LoadStatus::Malformed, "a sprite region needs \"texture\": a picture path"};
    return nullptr;
  }
  // The order of the tests matters: the iterator is compared with end() before it is used, and the
  // all-numbers test is what lets get<double>() below run without throwing.
  if (rect == ref.end() || !rect->is_array() || rect->size() != 4 ||
      !std::all_of(rect->begin(), rect->end(), [](const auto& v) { return v.is_number(); })) {
    error = {LoadStatus::Malformed, "a sprite region needs \"rect\": [x, y, w, h] numbers"};
    return nullptr;
  }
  const std::string path = tex->get<std::string>();
  // Read as doubles and range-checked before narrowing: a region is whole pixels of a picture of
  // at most 4096 on a side, so anything beyond that range is refused below.
  double v[4];
  for (int i = 0; i < 4; ++i) {
    v[i] = (*rect)[i].get<double>();
    // Not-a-number has to be stopped here, because every comparison in the bounds test below would
    // be false for it and the region would be accepted. Whole numbers up to 1e6 fit a float
    // exactly, so narrowing does not move them.
    if (!std::isfinite(v[i]) || std::fabs(v[i]) > 1e6) {
      error = {LoadStatus::Malformed, "a sprite region's \"rect\" holds a number out of range"};
      return nullptr;
    }
  }
  const Rect r{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
               static_cast<float>(v[3])};
  // Built from the floats, so 16 and 16.0 in the JSON lead to the same entry: to_string writes
  // both as 16.000000.
  const std::string key = path + "#" + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
                          std::to_string(r.width) + "," + std::to_string(r.height);
  if (auto it = caches_->sprites.find(key); it != caches_->sprites.end()) {
    error = it->second.error;
    error.cached = true;
    return it->second.value;
  }
  SpritePtr whole = LoadSprite(path, error);
  if (!whole) return nullptr;  // not cached under the region key: the picture's entry says why
  Outcome<Sprite> outcome;
  // The region may touch the picture's edge but not cross it: in a picture 64 wide, x 32 with
  // width 32 ends at 64 and is accepted, while x 48 with width 32 ends at 80 and is refused.
  const auto& t = *whole->texture;
  // A region narrower than a pixel shows nothing and would divide by almost zero when drawn.
  if (r.width < 1 || r.height < 1 || r.x < 0 || r.y < 0 || r.x + r.width > t.width ||
      r.y + r.height > t.height) {
    outcome.error = {LoadStatus::Malformed, "the region of " + Quote(path) + " lies outside its " +
                                                std::to_string(t.width) + "x" +
                                                std::to_string(t.height) + " picture"};
  } else {
    // The region shares the whole picture's texture, so many regions of one picture cost a single
    // decoded texture.
    auto s = std::make_shared<Sprite>();
    s->texture = whole->texture;
    s->region = r;
    s->name = path;
    outcome.value = std::move(s);
  }
  caches_->sprites.emplace(key, outcome);
  // Also replaces what LoadSprite left in `error`, including a cached flag from the whole picture,
  // so a new region failure is still reported.
  error = outcome.error;
  return outcome.value;
}

AudioClipPtr ResourceStore::LoadClip(const std::string& path) {
  LoadError error;
  auto clip = LoadClip(path, error);
  Report(error);
  return clip;
}

AudioClipPtr ResourceStore::LoadClip(const std::string& path, LoadError& error) {
  error = {};
  if (auto it = caches_->clips.find(path); it != caches_->clips.end()) {
    error = it->second.error;
    error.cached = true;
    return it->second.value;
  }
  auto bytes = LoadText(path, error);
  if (error.status == LoadStatus::Refused) return nullptr;
  Outcome<AudioClip> outcome;
  if (bytes) {
    std::string why;
    outcome.value = detail::DecodeSound(std::move(*bytes), path, why);
    if (!outcome.value) {
      error = {LoadStatus::Malformed, "Cannot load sound " + Quote(path) + ": " + why + "."};
    }
  } else if (error.status == LoadStatus::Missing) {
    error.message = "No sound at " + Quote(path) + ".";
  }
  outcome.error = error;
  caches_->clips.emplace(path, outcome);
  // Reached only when this call made the entry; cache hits and refused paths return earlier.
  AudioClip::DecodeAhead(outcome.value);
  return outcome.value;
}

// Skips remembered failures. Sprite regions add nothing, as they share these textures, and the
// order is that of a hash map, so it must not be relied on.
std::vector<std::shared_ptr<const Texture>> ResourceStore::LoadedTextures() const {
  std::vector<std::shared_ptr<const Texture>> out;
  for (const auto& [path, outcome] : caches_->textures)
    if (outcome.value) out.push_back(outcome.value);
  return out;
}

void ResourceStore::ClearCache() {
  assets_.clear();
  // Objects already handed out live on with their holders, but the next load of the same path
  // builds a new one, so pointers from before and after differ.
  caches_ = std::make_unique<Caches>();
}

ResourceStore& Resources() {
  if (!Engine::Exists()) {
    // Built on the first call without an engine and kept, cache included, until the process ends.
    // The empty folder name leaves only the assets folder beside the program.
    static ResourceStore detached(DefaultAssetsDir(""));
    return detached;
  }
  Engine& engine = Engine::Current();
  if (ResourceStore* store = engine.Service<ResourceStore>()) return *store;
  // The first call fixes the root for this engine, as later calls find the provided store. A store
  // with another root has to be provided before that.
  return engine.Provide(
      std::make_shared<ResourceStore>(DefaultAssetsDir(engine.Config().folderName)));
}

}  // namespace engine
