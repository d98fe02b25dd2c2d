// Captures log lines for the duration of a test.
#pragma once

#include "engine/core/log.h"

#include <string>
#include <vector>

namespace testing_support {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<engine::LogRecord>& Records() const { return records_; }
  /// Texts of every line, in order.
  std::vector<std::string> Lines() const;
  /// Texts of the lines at `level`.
  std::vector<std::string> Lines(engine::LogLevel level) const;
  /// Number of lines that contain `text`.
  int Count(const std::string& text) const;
  bool Contains(const std::string& text) const { return Count(text) > 0; }
  void Clear() { records_.clear(); }

 private:
  engine::Log::SinkId id_;
  std::vector<engine::LogRecord> records_;
};

}  // namespace testing_support
