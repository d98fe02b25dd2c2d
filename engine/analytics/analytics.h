// Analytics: the game's own analytics service. Everything stays on the device: events are
// appended as JSON lines to <data dir>/analytics/events.jsonl by a background writer, and
// nothing ever opens a network connection. docs/analytics.md describes the file for parents.
//
// Main-thread API. LogEvent() stamps the event with the time, the session, the user id and the
// user properties at the moment of the call and returns at once; the writer thread does the
// disk work. A session ends after the session timeout passes without an event; the next event
// begins a new session id. Every process begins a new session.
#pragma once

#include "engine/analytics/dependency_status.h"
#include "engine/analytics/event_file_writer.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/async/worker_task.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;

class Analytics {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  /// Folder under the data directory that holds the event files.
  static constexpr const char* kFolderName = "analytics";
  static constexpr std::chrono::minutes kDefaultSessionTimeout{30};

  struct Options {
    /// Where analytics/ goes; empty keeps the events in memory only (tests, tools).
    std::filesystem::path dataDir;
    std::size_t rotateBytes = EventFileWriter::kDefaultRotateBytes;
    /// Wall clock for event times and sessions; the system clock when empty.
    Clock clock;
  };

  Analytics(Options options, std::shared_ptr<MainThreadDispatcher> dispatcher);
  /// Writes every queued event before returning.
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  /// Provides the service on `engine`, recording under `dataDir` (empty: in memory), together
  /// with the engine's main-thread dispatcher. Replaces a service installed before.
  static Analytics& Install(Engine& engine, Options options);
  /// The engine's service; when none was installed, one is installed in the settings store's
  /// folder (in memory when the store has no file).
  static Analytics& Of(Engine& engine);

  /// Checks on the writer thread that the event folder can be created and written. The check
  /// runs once per service; later calls return the same answer. Await the task on the main
  /// thread: it resumes there at the start of a frame.
  WorkerTask<DependencyStatus> CheckDependencies();
  /// Checks started so far (0 or 1).
  int DependencyChecksStarted() const { return checksStarted_; }

  /// Switches event collection; while it is off, events are dropped. On from the start.
  void SetCollecting(bool on) { collecting_ = on; }
  bool Collecting() const { return collecting_; }
  /// Stored on the user and written with every later event; an empty value removes it.
  void SetUserProperty(const std::string& name, const std::string& value);
  void SetUserId(std::string userId) { userId_ = std::move(userId); }
  void SetSessionTimeout(std::chrono::milliseconds timeout) { sessionTimeout_ = timeout; }
  std::chrono::milliseconds SessionTimeout() const { return sessionTimeout_; }

  /// Records an event named `name` without parameters. Never waits on the disk.
  void LogEvent(const std::string& name);

  /// The id of the session of the last event (0 before any).
  std::int64_t SessionId() const { return sessionId_; }
  /// The file events go to; empty when recording in memory.
  std::filesystem::path EventsFile() const;
  /// Lines recorded in memory (only without a data directory; the newest 1000).
  const std::vector<std::string>& MemoryLines() const { return memoryLines_; }
  /// Blocks until every event logged so far is on disk (tests, shutdown).
  void Flush();

 private:
  std::chrono::system_clock::time_point Now() const;
  std::string EventLine(const std::string& name, std::chrono::system_clock::time_point at) const;

  Options options_;
  std::shared_ptr<MainThreadDispatcher> dispatcher_;
  std::unique_ptr<EventFileWriter> writer_;  // null in memory
  std::optional<WorkerTask<DependencyStatus>> check_;
  int checksStarted_ = 0;
  bool collecting_ = true;
  std::optional<std::string> userId_;
  std::map<std::string, std::string> userProperties_;
  std::chrono::milliseconds sessionTimeout_ = kDefaultSessionTimeout;
  std::int64_t sessionId_ = 0;
  std::optional<std::chrono::system_clock::time_point> lastEventAt_;
  std::vector<std::string> memoryLines_;
};

}  // namespace engine
