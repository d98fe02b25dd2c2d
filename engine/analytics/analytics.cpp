/*
 * Stamps each event on the calling thread and turns it into one JSON line, which goes either to a
 * background file writer or to a bounded list in memory. Whether `writer_` is null decides between
 * the two, and it is settled once in the constructor by whether a data directory was given.
 * Session id, user id and user properties are read while the line is built, so a later change does
 * not alter lines already queued. The folder check runs as a job on the writer and its answer
 * comes back through a promise tied to the dispatcher.
 */
#include "engine/analytics/analytics.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/main_dispatcher.h"
#include "engine/store/prefs_store.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

constexpr std::size_t kMemoryLines = 1000;

// Comparing with `std::errc` matches portable conditions, so codes from the filesystem library and
// raw `errno` values wrapped in the generic category sort the same way.
DependencyStatus StatusOf(const std::error_code& ec) {
  if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
      ec == std::errc::read_only_file_system)
    return DependencyStatus::UnavailablePermission;
  if (ec == std::errc::no_such_file_or_directory) return DependencyStatus::UnavailableMissing;
  if (ec == std::errc::not_a_directory || ec == std::errc::file_exists ||
      ec == std::errc::is_a_directory)
    return DependencyStatus::UnavailableInvalid;
  return DependencyStatus::UnavailableOther;
}

// Runs on the writer thread: the folder must exist (or be creatable) and take a file.
DependencyStatus CheckFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return StatusOf(ec);
  // The query also returns false when it fails, so an unreadable state counts as invalid and `ec`
  // needs no second look.
  if (!std::filesystem::is_directory(folder, ec)) return DependencyStatus::UnavailableInvalid;
  // A new file of our own: a link planted under the probe's name is not written through.
  const auto probe = folder / (".write-check-" + std::to_string(::getpid()));
  ::unlink(probe.c_str());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return StatusOf(std::error_code(errno, std::generic_category()));
  // Both results are kept until the probe has been unlinked, so a failed write leaves no file
  // behind. Closing counts too, because some file systems report a write error only then.
  const bool written = ::write(fd, "ok\n", 3) == 3;
  const bool closed = ::close(fd) == 0;
  ::unlink(probe.c_str());
  if (!written || !closed) return DependencyStatus::UnavailableOther;
  return DependencyStatus::Available;
}

std::string IsoTime(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(ms / 1000);
  long millis = static_cast<long>(ms % 1000);
  // Division truncates toward zero, so times before 1970 need a borrow: -1 ms gives 0 s and -1 ms,
  // which becomes -1 s and 999 ms, printed as 23:59:59.999 of the day before.
  if (millis < 0) {
    millis += 1000;
    --secs;
  }
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return buf;
}

}  // namespace

Analytics::Analytics(Options options, std::shared_ptr<MainThreadDispatcher> dispatcher)
    : options_(std::move(options)), dispatcher_(std::move(dispatcher)) {
  if (!options_.dataDir.empty()) {
    // The writer's callback holds the dispatcher weakly, so it does not prolong its life; a
    // warning raised after the dispatcher is gone is dropped.
    std::weak_ptr<MainThreadDispatcher> weak = dispatcher_;
    writer_ = std::make_unique<EventFileWriter>(
        options_.dataDir / kFolderName, options_.rotateBytes, [weak](const std::string& what) {
          // The log belongs to the main thread.
          if (auto d = weak.lock()) d->Post([what] { Log::Warning("Analytics: " + what); });
        });
  }
}

Analytics::~Analytics() = default;  // the writer drains its queue before its thread stops

Analytics& Analytics::Install(Engine& engine, Options options) {
  auto service = std::make_shared<Analytics>(std::move(options), MainDispatcher(engine));
  return engine.Provide(std::move(service));
}

Analytics& Analytics::Of(Engine& engine) {
  if (auto* a = engine.Service<Analytics>()) return *a;
  Options options;
  const auto& prefsFile = Prefs().FilePath();
  if (!prefsFile.empty()) options.dataDir = prefsFile.parent_path();
  return Install(engine, std::move(options));
}

WorkerTask<DependencyStatus> Analytics::CheckDependencies() {
  if (check_) return *check_;
  ++checksStarted_;
  WorkerPromise<DependencyStatus> promise(dispatcher_);
  // Stored before any work is queued, so a second call made while the check is still running
  // shares this task.
  check_ = promise.Task();
  if (!writer_) {
    promise.SetValue(DependencyStatus::Available);  // nothing to check in memory
  } else {
    // A raw pointer is enough: the job runs on the writer's own thread, which finishes its queue
    // before the writer goes away.
    writer_->Run([promise, writer = writer_.get()]() mutable {
      try {
        const DependencyStatus status = CheckFolder(writer->Folder());
        // The failed check is the one line about the folder (the game logs it): the events
        // that cannot be written add none.
        if (status != DependencyStatus::Available) writer->ReportedElsewhere();
        promise.SetValue(status);
      } catch (...) {
        // Hands the exception to whoever awaits the task instead of letting it leave the job.
        promise.SetError(std::current_exception());
      }
    });
  }
  return *check_;
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
  if (value.empty()) {
    userProperties_.erase(name);
  } else {
    userProperties_[name] = value;
  }
}

std::chrono::system_clock::time_point Analytics::Now() const {
  return options_.clock ? options_.clock() : std::chrono::system_clock::now();
}

void Analytics::LogEvent(const std::string& name) {
  if (!collecting_) return;
  const auto now = Now();
  // The gap is measured from the previous recorded event, not from the session's start, and a gap
  // of exactly the timeout still continues the session. A clock that moved backwards also begins a
  // new one: with id 1000 and a clock now at second 900, the next id is 1001.
  if (!lastEventAt_ || now - *lastEventAt_ > sessionTimeout_ || now < *lastEventAt_) {
    // A session is named by the second it began; never reuse the previous id.
    const std::int64_t secs =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    sessionId_ = secs > sessionId_ ? secs : sessionId_ + 1;
  }
  lastEventAt_ = now;
  std::string line = EventLine(name, now);
  if (writer_) {
    writer_->Append(std::move(line));
  } else {
    // Dropping the oldest line shifts the rest, a cost bounded by the cap.
    if (memoryLines_.size() >= kMemoryLines) memoryLines_.erase(memoryLines_.begin());
    memoryLines_.push_back(std::move(line));
  }
}

std::string Analytics::EventLine(const std::string& name,
                                 std::chrono::system_clock::time_point at) const {
  // The ordered variant keeps the keys in the order they are added here. Dumping without
  // indentation escapes line breaks inside names and values, so one event stays one line.
  nlohmann::ordered_json j;
  j["time"] = IsoTime(at);
  j["event"] = name;
  j["session_id"] = sessionId_;
  j["user_id"] = userId_ ? nlohmann::ordered_json(*userId_) : nlohmann::ordered_json(nullptr);
  j["user_properties"] = nlohmann::ordered_json::object();
  for (const auto& [k, v] : userProperties_) j["user_properties"][k] = v;
  // Invalid UTF-8 in a name is replaced rather than failing the event.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::filesystem::path Analytics::EventsFile() const {
  return writer_ ? writer_->FilePath() : std::filesystem::path();
}

void Analytics::Flush() {
  if (writer_) writer_->Flush();
}

}  // namespace engine
