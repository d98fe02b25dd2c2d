// OGG Vorbis through the system's libvorbisfile, reading the file's bytes in memory.
#include "engine/store/detail/ogg_reader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vorbis/vorbisfile.h>

namespace engine::detail {
namespace {

using Bytes = std::shared_ptr<const std::string>;

// libvorbisfile reads the bytes in memory through these callbacks.
struct Cursor {
  Bytes bytes;
  std::size_t pos = 0;
};

std::size_t CursorRead(void* out, std::size_t size, std::size_t count, void* source) {
  auto* c = static_cast<Cursor*>(source);
  if (size == 0) return 0;
  const std::size_t n = std::min(count, (c->bytes->size() - c->pos) / size);
  std::memcpy(out, c->bytes->data() + c->pos, n * size);
  c->pos += n * size;
  return n;
}

int CursorSeek(void* source, ogg_int64_t offset, int whence) {
  auto* c = static_cast<Cursor*>(source);
  const auto size = static_cast<ogg_int64_t>(c->bytes->size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(c->pos);
  if (whence == SEEK_END) base = size;
  if (offset > size || offset < -size) return -1;
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > size) return -1;
  c->pos = static_cast<std::size_t>(to);
  return 0;
}

long CursorTell(void* source) { return static_cast<long>(static_cast<Cursor*>(source)->pos); }

class OggReader : public PcmReader {
 public:
  explicit OggReader(Bytes bytes) { cursor_.bytes = std::move(bytes); }
  ~OggReader() override {
    if (open_) ov_clear(&file_);
  }
  OggReader(const OggReader&) = delete;
  OggReader& operator=(const OggReader&) = delete;

  // Opens the stream and reads its shape; false with `error` set when it cannot be read.
  bool Open(SoundShape& shape, std::string& error) {
    const ov_callbacks callbacks{CursorRead, CursorSeek, nullptr, CursorTell};
    if (ov_open_callbacks(&cursor_, &file_, nullptr, 0, callbacks) != 0) {
      error = "not a readable OGG Vorbis stream";
      return false;
    }
    open_ = true;
    if (ov_streams(&file_) != 1) {
      error = "an OGG file of several chained streams is not supported";
      return false;
    }
    const vorbis_info* info = ov_info(&file_, 0);
    const ogg_int64_t total = ov_pcm_total(&file_, 0);
    if (!info || total < 0) {
      error = "an OGG Vorbis stream without a readable length";
      return false;
    }
    shape.channels = info->channels;
    shape.rate = info->rate;
    shape.frames = total > LONG_MAX ? LONG_MAX : static_cast<long>(total);
    kept_ = shape.channels == 1 ? 1 : 2;
    return true;
  }

  long Read(std::int16_t* out, long frames) override {
    long done = 0;
    int holes = 0;
    while (done < frames) {
      float** pcm = nullptr;
      int stream = 0;
      const long want = std::min(frames - done, 4096L);
      const long got = ov_read_float(&file_, &pcm, static_cast<int>(want), &stream);
      if (got == OV_HOLE && ++holes < 64) continue;  // a gap in the data: go on after it
      if (got < 0) return done > 0 ? done : -1;
      if (got == 0) break;
      AudioClip::ToPcmFrames(pcm[0], kept_ == 1 ? nullptr : pcm[1], out + done * kept_, got);
      done += got;
    }
    return done;
  }

  bool Seek(long frame) override { return ov_pcm_seek(&file_, frame) == 0; }

 private:
  Cursor cursor_;
  OggVorbis_File file_{};
  bool open_ = false;
  int kept_ = 2;
};

}  // namespace

std::unique_ptr<PcmReader> OpenOggVorbis(std::shared_ptr<const std::string> bytes,
                                         SoundShape& shape, std::string& error) {
  auto reader = std::make_unique<OggReader>(std::move(bytes));
  if (!reader->Open(shape, error)) return nullptr;
  return reader;
}

}  // namespace engine::detail
