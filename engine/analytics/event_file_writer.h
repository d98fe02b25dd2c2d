// EventFileWriter: appends lines to a file from its own thread, so callers never wait on the disk.
//
// The file is <folder>/events.jsonl. Before a line would take it past the rotation size, the
// file is renamed to events.1.jsonl (replacing the older one) and a new file is begun, so at
// most two files exist and the newest events are always kept. A single line longer than the
// rotation size is still written, alone in its file. The file is never opened through a link; a
// last line cut short by an earlier run is ended before new lines go on, and a file deleted or
// replaced while the game runs is noticed at the next line, which begins a new file.
//
// Built with PZ_SINGLE_THREADED (the browser build, which has no threads) there is no writer
// thread: Append and Run do their work at once on the calling thread, and Flush has nothing to
// wait for.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

namespace engine {

class EventFileWriter {
 public:
  static constexpr const char* kFileName = "events.jsonl";
  static constexpr const char* kRotatedFileName = "events.1.jsonl";
  static constexpr std::size_t kDefaultRotateBytes = 1024 * 1024;

  /// `onError` runs on the writer thread with a description, once per run of failures (the
  /// service turns it into one warning).
  EventFileWriter(std::filesystem::path folder, std::size_t rotateBytes,
                  std::function<void(const std::string&)> onError);
  /// Writes everything queued, then stops the thread.
  ~EventFileWriter();
  EventFileWriter(const EventFileWriter&) = delete;
  EventFileWriter& operator=(const EventFileWriter&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path FilePath() const { return folder_ / kFileName; }

  /// Any thread: queues `line` (without its newline) and returns at once.
  void Append(std::string line);
  /// Any thread: runs `job` on the writer thread, after the lines queued before it.
  void Run(std::function<void()> job);
  /// Blocks until everything queued before the call has been written and run.
  void Flush();
  /// Writer thread only (from a Run job): failures from now on are already reported elsewhere,
  /// so they stay quiet until a line is written again.
  void ReportedElsewhere() { failing_ = true; }

 private:
  using Item = std::variant<std::string, std::function<void()>>;
  void Loop();
  void Write(const std::string& line);
  bool EnsureOpen();
  bool StillOurFile() const;
  void Close();
  void Rotate();
  void Fail(const std::string& what);

  const std::filesystem::path folder_;
  const std::size_t rotateBytes_;
  std::function<void(const std::string&)> onError_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Item> queue_;
  std::size_t busy_ = 0;  // items taken from the queue but not yet finished
  bool stopping_ = false;

  // Writer thread only.
  int fd_ = -1;
  std::size_t size_ = 0;
  bool failing_ = false;

#ifndef PZ_SINGLE_THREADED
  std::thread thread_;  // last: starts after everything above exists
#endif
};

}  // namespace engine
