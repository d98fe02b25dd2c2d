#include "engine/analytics/event_file_writer.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {

EventFileWriter::EventFileWriter(std::filesystem::path folder, std::size_t rotateBytes,
                                 std::function<void(const std::string&)> onError)
    : folder_(std::move(folder)),
      rotateBytes_(rotateBytes == 0 ? kDefaultRotateBytes : rotateBytes),
      onError_(std::move(onError)),
      thread_([this] { Loop(); }) {}

EventFileWriter::~EventFileWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  if (file_) std::fclose(file_);
}

void EventFileWriter::Append(std::string line) {
  {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(std::move(line));
  }
  wake_.notify_one();
}

void EventFileWriter::Run(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(std::move(job));
  }
  wake_.notify_one();
}

void EventFileWriter::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

void EventFileWriter::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty() && stopping_) return;
    std::deque<Item> batch;
    batch.swap(queue_);
    busy_ = batch.size();
    lock.unlock();
    bool wrote = false;
    for (Item& item : batch) {
      if (auto* line = std::get_if<std::string>(&item)) {
        Write(*line);
        wrote = true;
      } else {
        if (wrote && file_) std::fflush(file_);  // a job sees every line queued before it
        wrote = false;
        std::get<std::function<void()>>(item)();
      }
    }
    if (wrote && file_ && std::fflush(file_) != 0) Fail("cannot write " + FilePath().string());
    lock.lock();
    busy_ = 0;
    idle_.notify_all();
  }
}

bool EventFileWriter::EnsureOpen() {
  if (file_) return true;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    Fail("cannot create " + folder_.string() + ": " + ec.message());
    return false;
  }
  file_ = std::fopen(FilePath().c_str(), "ab");
  if (!file_) {
    Fail("cannot open " + FilePath().string() + ": " + std::strerror(errno));
    return false;
  }
  std::fseek(file_, 0, SEEK_END);
  const long pos = std::ftell(file_);
  size_ = pos > 0 ? static_cast<std::size_t>(pos) : 0;
  return true;
}

void EventFileWriter::Rotate() {
  std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  std::filesystem::rename(FilePath(), folder_ / kRotatedFileName, ec);
  if (ec) {
    // Without the rename the old file would grow on; start it afresh instead.
    std::filesystem::remove(FilePath(), ec);
  }
  size_ = 0;
}

void EventFileWriter::Write(const std::string& line) {
  if (!EnsureOpen()) return;
  const std::size_t need = line.size() + 1;
  if (size_ > 0 && size_ + need > rotateBytes_) {
    Rotate();
    if (!EnsureOpen()) return;
  }
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
      std::fputc('\n', file_) == EOF) {
    Fail("cannot write " + FilePath().string() + ": " + std::strerror(errno));
    return;
  }
  size_ += need;
  failing_ = false;
}

void EventFileWriter::Fail(const std::string& what) {
  if (failing_) return;
  failing_ = true;
  if (onError_) onError_(what);
}

}  // namespace engine
