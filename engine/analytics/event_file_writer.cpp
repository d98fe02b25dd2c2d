#include "engine/analytics/event_file_writer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

EventFileWriter::EventFileWriter(std::filesystem::path folder, std::size_t rotateBytes,
                                 std::function<void(const std::string&)> onError)
    : folder_(std::move(folder)),
      rotateBytes_(rotateBytes == 0 ? kDefaultRotateBytes : rotateBytes),
      onError_(std::move(onError))
#ifndef PZ_SINGLE_THREADED
      ,
      thread_([this] { Loop(); })
#endif
{
}

#ifdef PZ_SINGLE_THREADED

EventFileWriter::~EventFileWriter() { Close(); }

void EventFileWriter::Append(std::string line) { Write(line); }

void EventFileWriter::Run(std::function<void()> job) { job(); }

void EventFileWriter::Flush() {}

#else

EventFileWriter::~EventFileWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  Close();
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
    // Lines go straight to the file, so a job sees every line queued before it.
    for (Item& item : batch) {
      if (auto* line = std::get_if<std::string>(&item)) {
        Write(*line);
      } else {
        std::get<std::function<void()> >(item)();
      }
    }
    lock.lock();
    busy_ = 0;
    idle_.notify_all();
  }
}

#endif

namespace {

// Opens the diary for appending, never through a link and never blocking on a pipe. A link, pipe
// or device in its place is removed (the entry itself, not what it points to) and a new file is
// begun. Returns -1 with `error` set when no file can be had.
int OpenForAppend(const std::filesystem::path& path, std::string& error) {
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  int fd = ::open(path.c_str(), kFlags | O_CREAT, 0644);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
  const int err = fd >= 0 ? 0 : errno;
  if (fd >= 0) ::close(fd);
  // ELOOP: a link; ENXIO: a pipe nobody reads; an open non-regular file: a pipe or a device.
  if (err != 0 && err != ELOOP && err != ENXIO) {
    error = "cannot open " + path.string() + ": " + std::strerror(err);
    return -1;
  }
  if (::unlink(path.c_str()) != 0) {
    error = "cannot replace " + path.string() +
            ", which is not a regular file: " + std::strerror(errno);
    return -1;
  }
  fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
  if (fd < 0) error = "cannot create " + path.string() + ": " + std::strerror(errno);
  return fd;
}

bool WriteAll(int fd, const char* p, std::size_t left) {
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void EventFileWriter::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool EventFileWriter::StillOurFile() const {
  struct stat onDisk {};
  struct stat open {};
  return ::lstat(FilePath().c_str(), &onDisk) == 0 && ::fstat(fd_, &open) == 0 &&
         onDisk.st_dev == open.st_dev && onDisk.st_ino == open.st_ino;
}

bool EventFileWriter::EnsureOpen() {
  // A file deleted or replaced while the game runs is let go; the next line begins a new one.
  if (fd_ >= 0 && !StillOurFile()) Close();
  if (fd_ >= 0) return true;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    Fail("cannot create " + folder_.string() + ": " + ec.message());
    return false;
  }
  std::string error;
  fd_ = OpenForAppend(FilePath(), error);
  if (fd_ < 0) {
    Fail(error);
    return false;
  }
  struct stat st {};
  size_ = ::fstat(fd_, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  // A last line cut short (the game stopped in the middle of writing it, a full disk) is ended
  // here, so the next event starts a line of its own.
  char last = '\n';
  if (size_ > 0) {
    const int rd = ::open(FilePath().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (rd >= 0) {
      if (::pread(rd, &last, 1, static_cast<off_t>(size_ - 1)) != 1) last = '\n';
      ::close(rd);
    }
  }
  if (last != '\n') {
    if (!WriteAll(fd_, "\n", 1)) {
      Fail("cannot write " + FilePath().string() + ": " + std::strerror(errno));
      Close();
      return false;
    }
    ++size_;
  }
  return true;
}

void EventFileWriter::Rotate() {
  Close();
  // A rename moves the entry: whatever events.1.jsonl was (a link included) is replaced, and
  // nothing is written through it.
  if (::rename(FilePath().c_str(), (folder_ / kRotatedFileName).c_str()) != 0) {
    // Without the rename the old file would grow on; start it afresh instead, and say that its
    // events are gone (something that is not a file holds the older file's name).
    const std::string why = std::strerror(errno);
    ::unlink(FilePath().c_str());
    size_ = 0;
    Fail("cannot keep the older events as " + (folder_ / kRotatedFileName).string() + " (" + why +
         "); they were dropped");
    return;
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
  // One write per line, so a line is cut short only when the disk itself refuses it.
  std::string whole;
  whole.reserve(need);
  whole.append(line).push_back('\n');
  if (!WriteAll(fd_, whole.data(), whole.size())) {
    Fail("cannot write " + FilePath().string() + ": " + std::strerror(errno));
    // Start over at the next line: the reopen ends a partly written line.
    Close();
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
