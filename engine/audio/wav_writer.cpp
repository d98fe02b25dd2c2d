/*
 * Streams float frames to disk as 16-bit samples behind a WAV header whose sizes are known only at
 * the end. Create writes a header with a data size of zero, Write appends samples and counts
 * frames, and Close goes back to put the real sizes in. A failed write is remembered in a flag, so
 * the caller learns of it from Close rather than from each Write.
 */
#include "engine/audio/wav_writer.h"

#include "engine/core/audio_clip.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Writes the low byte first whatever the host's byte order: 0x1234 in two bytes becomes 34 12.
void PutLe(std::uint8_t* at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The 44-byte header of a 16-bit stereo PCM file holding `dataBytes` of samples.
std::array<std::uint8_t, 44> Header(std::uint32_t dataBytes) {
  constexpr std::uint32_t kRate = AudioClip::kSampleRate;
  constexpr std::uint32_t kChannels = 2;
  constexpr std::uint32_t kBlockAlign = kChannels * 2;
  std::array<std::uint8_t, 44> h{};
  std::memcpy(h.data(), "RIFF", 4);
  // The RIFF size leaves out its own 8-byte tag and size field, hence 44 - 8 = 36 plus the data.
  PutLe(h.data() + 4, 36 + dataBytes, 4);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  PutLe(h.data() + 16, 16, 4);  // fmt chunk size
  PutLe(h.data() + 20, 1, 2);   // PCM
  PutLe(h.data() + 22, kChannels, 2);
  PutLe(h.data() + 24, kRate, 4);
  PutLe(h.data() + 28, kRate * kBlockAlign, 4);
  PutLe(h.data() + 32, kBlockAlign, 2);
  PutLe(h.data() + 34, 16, 2);
  std::memcpy(h.data() + 36, "data", 4);
  PutLe(h.data() + 40, dataBytes, 4);
  return h;
}

}  // namespace

std::unique_ptr<WavWriter> WavWriter::Create(const std::string& path, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write the sound file '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<WavWriter> w(new WavWriter(f, path));
  // Reserves the first 44 bytes so that samples start at their final place in the file.
  const auto header = Header(0);
  if (std::fwrite(header.data(), 1, header.size(), f) != header.size()) w->failed_ = true;
  return w;
}

WavWriter::~WavWriter() {
  std::string ignored;
  Close(ignored);
}

void WavWriter::Write(const float* interleaved, int frames) {
  if (!file_ || frames <= 0 || failed_) return;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(frames) * 4);
  for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * 2; ++i) {
    // Going through unsigned keeps the two's complement bits: -2 becomes 0xfffe, stored as fe ff.
    const auto s = static_cast<std::uint16_t>(AudioClip::ToPcm(interleaved[i]));
    bytes[2 * i] = static_cast<std::uint8_t>(s & 0xff);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(s >> 8);
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  frames_ += frames;
}

bool WavWriter::Close(std::string& error) {
  // Lets the destructor call this again after an explicit Close without touching the file.
  if (!file_) return true;
  // A WAV file holds at most 4 GiB of samples (about 6 hours of this sound).
  const std::uint64_t dataBytes = static_cast<std::uint64_t>(frames_) * 4;
  if (dataBytes > 0xffffffffull - 36) failed_ = true;
  const auto header = Header(static_cast<std::uint32_t>(dataBytes));
  if (std::fseek(file_, 0, SEEK_SET) != 0 ||
      std::fwrite(header.data(), 1, header.size(), file_) != header.size())
    failed_ = true;
  // Closing flushes buffered data, so a full disk may show up only here.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_) error = "could not write the whole sound file '" + path_ + "'";
  return !failed_;
}

}  // namespace engine
