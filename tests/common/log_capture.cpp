/*
 * Keeps a copy of the log records that arrive while the object lives, and answers questions by
 * scanning them in order.
 */
#include "tests/common/log_capture.h"

namespace testing_support {

LogCapture::LogCapture() {
  id_ = engine::Log::AddSink([this](const engine::LogRecord& r) { records_.push_back(r); });
}

// The sink holds a pointer to this object, so it must be gone before the records are.
LogCapture::~LogCapture() { engine::Log::RemoveSink(id_); }

std::vector<std::string> LogCapture::Lines() const {
  std::vector<std::string> out;
  for (const auto& r : records_) out.push_back(r.text);
  return out;
}

std::vector<std::string> LogCapture::Lines(engine::LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& r : records_)
    if (r.level == level) out.push_back(r.text);
  return out;
}

int LogCapture::Count(const std::string& text) const {
  int n = 0;
  for (const auto& r : records_)
    if (r.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace testing_support
