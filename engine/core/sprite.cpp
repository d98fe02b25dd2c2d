/*
 * Decodes pictures when their pixels are first asked for and holds the decoded ones to a
 * process-wide byte budget. Pixels() and the jobs queued by DecodeAhead both end in PixelsLocked,
 * which runs the decoder with the texture's mutex held. Dropping pixels frees the buffer but not
 * the budget charge, which lasts until a decoding fails or the texture is destroyed. DecodeAhead
 * queues nothing until SetDecodeAhead has turned it on.
 */
#include "engine/core/sprite.h"

#include "engine/core/background_work.h"
#include "engine/core/log.h"

#include <atomic>
#include <utility>

namespace engine {
namespace {
std::atomic<bool> gDecodeAhead{false};

// Ids start at 1, so the default 0 marks a texture made without Create or CreateLazy.
std::uint64_t NextTextureId() {
  static std::atomic<std::uint64_t> nextId{1};
  return nextId++;
}

std::atomic<std::size_t> decodedBytesAlive{0};
std::atomic<std::size_t> decodedBytesBudget{Texture::kDecodedBytesBudget};

// Counts `bytes` against the budget when they fit in it.
bool Reserve(std::size_t bytes) {
  std::size_t alive = decodedBytesAlive.load();
  // A failed exchange reloads alive, so the limit is tested again against the new total.
  do {
    // The size is tested first because the subtraction would wrap for a picture larger than the
    // budget. With a budget of 100 and 70 alive, 30 fits and 31 is refused.
    if (bytes > decodedBytesBudget.load() || alive > decodedBytesBudget.load() - bytes)
      return false;
  } while (!decodedBytesAlive.compare_exchange_weak(alive, alive + bytes));
  return true;
}

// Logs a picture's one error, from whichever thread decoded it.
void LogPictureError(const std::string& name, const std::string& error) {
  Log::Error("Cannot decode picture \"" + name + "\": " + error + "; it shows as transparent.");
}
}  // namespace

Texture::~Texture() {
  // Must equal the amount reserved, so width and height may not change after decoding.
  if (counted_) decodedBytesAlive -= static_cast<std::size_t>(width) * height * 4;
}

std::size_t Texture::DecodedBytesAlive() { return decodedBytesAlive.load(); }

std::size_t Texture::SetDecodedBytesBudget(std::size_t bytes) {
  return decodedBytesBudget.exchange(bytes);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::vector<std::uint8_t> rgba,
                                         std::string name) {
  auto t = std::make_shared<Texture>();
  t->width = width;
  t->height = height;
  t->rgba_ = std::move(rgba);
  // Pixels handed in are never charged to the budget: counted_ stays false.
  t->decoded_ = true;
  t->name = std::move(name);
  t->id = NextTextureId();
  return t;
}

std::shared_ptr<Texture> Texture::CreateLazy(int width, int height, Decoder decode,
                                             std::string name) {
  auto t = std::make_shared<Texture>();
  t->width = width;
  t->height = height;
  t->decode_ = std::move(decode);
  t->name = std::move(name);
  t->id = NextTextureId();
  return t;
}

const std::vector<std::uint8_t>& Texture::Pixels() const {
  std::lock_guard lock(mutex_);
  return PixelsLocked();
}

const std::vector<std::uint8_t>& Texture::PixelsLocked() const {
  if (decoded_) return rgba_;
  // Set before the attempt, so a failed picture also returns its empty vector at once on later
  // calls.
  decoded_ = true;
  // Widened before multiplying, so the product is not computed in int.
  const std::size_t bytes =
      width > 0 && height > 0 ? static_cast<std::size_t>(width) * height * 4 : 0;
  std::string error;
  if (!failed_ && !counted_ && decode_) {
    // Counted once, from the first decoding until the texture goes: the renderer's copy of it
    // lives as long.
    counted_ = Reserve(bytes);
    // Setting failed_ here skips both the decoder and the second log message below.
    if (!counted_) {
      failed_ = true;
      LogPictureError(name, "the pictures decoded at once would pass " +
                                std::to_string(decodedBytesBudget.load() >> 20) + " MB");
    }
  }
  if (!failed_ && decode_ && decode_(rgba_, error) && rgba_.size() == bytes) return rgba_;
  // A failed picture holds nothing: renderers skip a texture whose pixels are missing.
  std::vector<std::uint8_t>().swap(rgba_);
  // Clearing counted_ keeps the destructor from giving the same bytes back twice.
  if (counted_) {
    decodedBytesAlive -= bytes;
    counted_ = false;
  }
  if (!failed_) {
    if (error.empty()) error = "the decoded size differs from the picture's header";
    LogPictureError(name, error);
    failed_ = true;
  }
  return rgba_;
}

std::vector<std::uint8_t> Texture::PixelsCopy() const {
  std::lock_guard lock(mutex_);
  if (decoded_) return rgba_;
  std::vector<std::uint8_t> copy;
  std::string error;
  const std::size_t bytes =
      width > 0 && height > 0 ? static_cast<std::size_t>(width) * height * 4 : 0;
  // A failure is not recorded in failed_, so Pixels() still makes its own attempt.
  if (failed_ || !decode_ || !decode_(copy, error) || copy.size() != bytes) copy.clear();
  return copy;
}

bool Texture::HasPixels() const {
  std::lock_guard lock(mutex_);
  return decoded_;
}

void Texture::DropPixels() const {
  std::lock_guard lock(mutex_);
  // Without a decoder the pixels could not be made again.
  if (!decode_ || !decoded_ || kept_) return;
  decoded_ = false;
  std::vector<std::uint8_t>().swap(rgba_);
}

void Texture::KeepPixels(bool keep) const {
  {
    std::lock_guard lock(mutex_);
    kept_ = keep;
  }
  // Called after the block has released mutex_, which DropPixels locks again; std::mutex is not
  // recursive.
  if (!keep) DropPixels();
}

std::size_t Texture::PixelBytes() const {
  std::lock_guard lock(mutex_);
  return decoded_ ? rgba_.size() : 0;
}

std::shared_ptr<const Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture,
                                                  const std::string& name) {
  auto s = std::make_shared<Sprite>();
  // The texture must not be null, and it is read here before being moved from below.
  s->region = {0.f, 0.f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  s->name = name.empty() ? texture->name : name;
  s->texture = std::move(texture);
  return s;
}

void Texture::DecodeAhead(const std::vector<std::shared_ptr<const Texture>>& pictures) {
  if (!gDecodeAhead) return;
  for (const auto& picture : pictures) {
    if (!picture || picture->HasPixels()) continue;
    // The weak pointer keeps a queued job from prolonging the picture's life. The turn is taken at
    // queueing: if LetGoAhead raises it from 3 to 4, the job holding 3 decodes nothing.
    RunInBackground(
        [weak = std::weak_ptr<const Texture>(picture), turn = picture->aheadTurn_.load()] {
          auto t = weak.lock();
          if (!t) return;
          // Checked under the lock LetGoAhead's drop takes too, so a picture let go is not decoded
          // after all by a job that was already on its way.
          std::lock_guard lock(t->mutex_);
          if (t->aheadTurn_.load() == turn) t->PixelsLocked();
        });
  }
}

void Texture::LetGoAhead(const std::vector<std::shared_ptr<const Texture>>& pictures) {
  for (const auto& picture : pictures) {
    if (!picture) continue;
    // Raised before the drop: otherwise a job could decode between the two steps and leave its
    // pixels held.
    ++picture->aheadTurn_;
    picture->DropPixels();
  }
}

void Texture::SetDecodeAhead(bool on) { gDecodeAhead = on && BackgroundWorkAvailable(); }

}  // namespace engine
