// WavWriter: writes interleaved stereo float frames as a 16-bit 48 kHz WAV file, for recording
// what a headless run sounds like.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace engine {

class WavWriter {
 public:
  /// Creates (or truncates) `path`; null with `error` set when it cannot.
  static std::unique_ptr<WavWriter> Create(const std::string& path, std::string& error);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  /// Appends `frames` stereo frames (values in [-1, 1]; beyond that they are clamped).
  void Write(const float* interleaved, int frames);
  /// Writes the sizes into the header and closes the file; false with `error` set when any write
  /// failed. The destructor closes a file that was not closed, ignoring errors.
  bool Close(std::string& error);

  long FramesWritten() const { return frames_; }

 private:
  WavWriter(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}

  std::FILE* file_ = nullptr;
  std::string path_;
  long frames_ = 0;
  bool failed_ = false;
};

}  // namespace engine
