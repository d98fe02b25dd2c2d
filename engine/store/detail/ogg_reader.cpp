// OGG Vorbis through the system's libvorbisfile, reading the file's bytes in memory.
#include "engine/store/detail/ogg_reader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>
#include <vorbis/vorbisfile.h>

namespace engine::detail {
namespace {

using Bytes = std::shared_ptr<const std::string>;

// libvorbisfile reads the bytes in memory through these callbacks.
struct Cursor {
  Bytes bytes;
  // Never past the end of the bytes: CursorSeek refuses such targets, so the subtraction in
  // CursorRead cannot wrap.
  std::size_t pos = 0;
};

std::size_t CursorRead(void* out, std::size_t size, std::size_t count, void* source) {
  auto* c = static_cast<Cursor*>(source);
  if (size == 0) return 0;
  // Counts whole items, as fread does: with 10 bytes left and a size of 4 it copies 2 items, 8
  // bytes. The zero check above keeps this division valid.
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
  // Bounding the offset first keeps the sum below from overflowing. In 100 bytes, -20 from the end
  // lands on 80, while +20 from position 90 is refused.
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
    // Set as soon as the library has opened the stream, so a later refusal in Open still releases
    // it here.
    if (open_) ov_clear(&file_);
  }
  // file_ holds a pointer to this object's cursor_, which a copy would leave aimed at the wrong
  // reader.
  OggReader(const OggReader&) = delete;
  OggReader& operator=(const OggReader&) = delete;

  // Opens the stream and reads its shape; false with `error` set when it cannot be read.
  bool Open(SoundShape& shape, std::string& error) {
    // There is no close callback, because the cursor's shared pointer owns the bytes.
    const ov_callbacks callbacks{CursorRead, CursorSeek, nullptr, CursorTell};
    if (ov_open_callbacks(&cursor_, &file_, nullptr, 0, callbacks) != 0) {
      error = "not a readable OGG Vorbis stream";
      return false;
    }
    open_ = true;
    // Chained streams may each have their own channel count and rate, and a SoundShape can
    // describe only one.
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

// --- The shape of a plain file without a full open ---
//
// Opening a stream parses its setup header, whose codebooks are most of the work of loading a
// clip, although a length needs only the block size of each packet on the first audio page. The
// game's clips share very few setup headers (those of one encoder's settings), so each one is
// parsed once and kept, and the shape of a plain file is read from its pages: the same numbers an
// open finds, by the same steps, on the same pages. A file that is not plain goes through the
// full open, so what it gives or refuses stays exactly the open's.

// One page of the file, from its header.
struct Page {
  const unsigned char* header = nullptr;
  long headerBytes = 0;
  const unsigned char* body = nullptr;
  long bodyBytes = 0;
};

std::uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int64_t Le64(const unsigned char* p) {
  return static_cast<std::int64_t>(Le32(p) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32));
}

// The pages of a plain file: one stream whose pages follow each other from the first byte to the
// last, numbered without a gap, the first one alone beginning the stream and the last one alone
// ending it. Empty for any other file.
std::vector<Page> PlainPages(const std::string& bytes) {
  std::vector<Page> pages;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t pos = 0;
  while (pos < size) {
    if (size - pos < 27 || std::memcmp(data + pos, "OggS", 4) != 0 || data[pos + 4] != 0) return {};
    const unsigned char* h = data + pos;
    const std::size_t headerBytes = 27 + std::size_t{h[26]};
    if (size - pos < headerBytes) return {};
    std::size_t bodyBytes = 0;
    for (std::size_t i = 27; i < headerBytes; ++i) bodyBytes += h[i];
    if (size - pos - headerBytes < bodyBytes) return {};
    const bool begins = (h[5] & 2) != 0;
    const std::size_t index = pages.size();
    if (begins != (index == 0)) return {};
    if (index > 0) {
      const unsigned char* first = pages.front().header;
      if (Le32(h + 14) != Le32(first + 14) || Le32(h + 18) != Le32(first + 18) + index) return {};
      if ((pages.back().header[5] & 4) != 0) return {};  // a page after the stream's end
    }
    pages.push_back(
        {h, static_cast<long>(headerBytes), h + headerBytes, static_cast<long>(bodyBytes)});
    pos += headerBytes + bodyBytes;
  }
  if (pages.empty() || (pages.back().header[5] & 4) == 0) return {};
  return pages;
}

// libogg's page record over the file's own bytes; libogg only reads through it.
ogg_page AsOggPage(const Page& page) {
  ogg_page og{};
  og.header = const_cast<unsigned char*>(page.header);
  og.header_len = page.headerBytes;
  og.body = const_cast<unsigned char*>(page.body);
  og.body_len = page.bodyBytes;
  return og;
}

// True when the page's checksum is right: an open skips a page whose checksum is wrong.
bool ChecksumHolds(const Page& page) {
  unsigned char header[27 + 255];
  std::memcpy(header, page.header, static_cast<std::size_t>(page.headerBytes));
  ogg_page og = AsOggPage(page);
  og.header = header;
  ogg_page_checksum_set(&og);  // writes the right checksum into the copy
  return std::memcmp(header + 22, page.header + 22, 4) == 0;
}

// A parsed setup header, kept for the process's life with the identification header it was
// parsed under (the setup's checks depend on its channels and block sizes).
struct KnownSetup {
  std::string identification;
  std::string setup;
  vorbis_info info{};
  KnownSetup() = default;
  KnownSetup(const KnownSetup&) = delete;
  KnownSetup& operator=(const KnownSetup&) = delete;
  ~KnownSetup() { vorbis_info_clear(&info); }
};

// At most this many setups are kept; the game's own clips have two.
constexpr std::size_t kMaxKnownSetups = 16;

struct KnownSetups {
  std::mutex mutex;
  std::deque<KnownSetup> setups;  // a deque: an entry never moves once made
};

KnownSetups& Setups() {
  static KnownSetups known;
  return known;
}

std::string PacketBytes(const ogg_packet& op) {
  return {reinterpret_cast<const char*>(op.packet), static_cast<std::size_t>(op.bytes)};
}

// Reads a plain file's headers and first audio page the way an open does, one step at a time.
class PlainFileReader {
 public:
  explicit PlainFileReader(std::vector<Page> pages) : pages_(std::move(pages)) {
    ogg_stream_init(&stream_, static_cast<int>(Le32(pages_.front().header + 14)));
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
  }
  ~PlainFileReader() {
    ogg_stream_clear(&stream_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  PlainFileReader(const PlainFileReader&) = delete;
  PlainFileReader& operator=(const PlainFileReader&) = delete;

  std::optional<SoundShape> Shape() {
    if (!ReadHeaders()) return std::nullopt;
    const std::optional<std::int64_t> start = FirstSample();
    if (!start || !ChecksumHolds(pages_.back())) return std::nullopt;
    const std::int64_t end = std::max<std::int64_t>(0, Le64(pages_.back().header + 6));
    const std::int64_t frames = std::max<std::int64_t>(0, end - *start);
    return SoundShape{setup_->channels, setup_->rate,
                      frames > LONG_MAX ? LONG_MAX : static_cast<long>(frames)};
  }

 private:
  // The next page into the stream; false when there is none or its checksum is wrong (an open
  // would skip it: the file is left to the open).
  bool PageIn() {
    if (next_ >= pages_.size() || !ChecksumHolds(pages_[next_])) return false;
    ogg_page og = AsOggPage(pages_[next_++]);
    ogg_stream_pagein(&stream_, &og);
    return true;
  }

  // The identification header alone on the first page, then the comment and setup headers from
  // the pages after it.
  bool ReadHeaders() {
    ogg_packet op{};
    if (!PageIn() || ogg_stream_packetout(&stream_, &op) <= 0 || !vorbis_synthesis_idheader(&op) ||
        vorbis_synthesis_headerin(&info_, &comment_, &op) != 0)
      return false;
    identification_ = PacketBytes(op);
    if (!PageIn()) return false;
    for (int headers = 0; headers < 2;) {
      const int got = ogg_stream_packetout(&stream_, &op);
      if (got < 0) return false;
      if (got == 0) {
        if (!PageIn()) return false;
        continue;
      }
      if (headers == 0 && vorbis_synthesis_headerin(&info_, &comment_, &op) != 0) return false;
      if (headers == 1 && !FindSetup(op)) return false;
      ++headers;
    }
    return true;
  }

  // The setup parsed once for every file that carries the same one.
  bool FindSetup(ogg_packet& op) {
    KnownSetups& known = Setups();
    std::string bytes = PacketBytes(op);
    {
      std::lock_guard lock(known.mutex);
      for (const KnownSetup& s : known.setups) {
        if (s.identification == identification_ && s.setup == bytes) {
          setup_ = &s.info;
          return true;
        }
      }
    }
    if (vorbis_synthesis_headerin(&info_, &comment_, &op) != 0) return false;
    setup_ = &info_;
    std::lock_guard lock(known.mutex);
    if (known.setups.size() >= kMaxKnownSetups) return true;  // used for this file only
    KnownSetup& kept = known.setups.emplace_back();
    kept.identification = std::move(identification_);
    kept.setup = std::move(bytes);
    kept.info = info_;  // the parsed tables move to the kept entry
    vorbis_info_init(&info_);
    setup_ = &kept.info;
    return true;
  }

  // Where the stream's samples start: the first audio page's granule position less the blocks
  // that end on it and before it (never below 0). Without such a page, what the blocks add up to.
  std::optional<std::int64_t> FirstSample() {
    std::int64_t accumulated = 0;
    long lastBlock = -1;
    while (next_ < pages_.size()) {
      if (!PageIn()) return std::nullopt;
      const std::int64_t granule = Le64(pages_[next_ - 1].header + 6);
      ogg_packet op{};
      int got = 0;
      while ((got = ogg_stream_packetout(&stream_, &op)) != 0) {
        if (got < 0) continue;  // a hole counts nothing
        const long block = vorbis_packet_blocksize(const_cast<vorbis_info*>(setup_), &op);
        if (block < 0) continue;
        if (lastBlock != -1) accumulated += (lastBlock + block) >> 2;
        lastBlock = block;
      }
      if (granule != -1) {
        accumulated = granule - accumulated;
        break;
      }
    }
    return std::max<std::int64_t>(0, accumulated);
  }

  std::vector<Page> pages_;
  std::size_t next_ = 0;
  ogg_stream_state stream_{};
  vorbis_info info_{};
  vorbis_comment comment_{};
  std::string identification_;
  const vorbis_info* setup_ = nullptr;
};

}  // namespace

bool ReadOggVorbisShape(const std::shared_ptr<const std::string>& bytes, SoundShape& shape,
                        std::string& error) {
  if (std::vector<Page> pages = PlainPages(*bytes); !pages.empty()) {
    if (std::optional<SoundShape> plain = PlainFileReader(std::move(pages)).Shape()) {
      shape = *plain;
      return true;
    }
  }
  return OpenOggVorbis(bytes, shape, error) != nullptr;
}

std::unique_ptr<PcmReader> OpenOggVorbis(std::shared_ptr<const std::string> bytes,
                                         SoundShape& shape, std::string& error) {
  auto reader = std::make_unique<OggReader>(std::move(bytes));
  if (!reader->Open(shape, error)) return nullptr;
  return reader;
}

}  // namespace engine::detail
