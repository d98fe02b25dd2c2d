#include "engine/core/log.h"

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
  Log::SinkId id;
  Log::Sink sink;
};

// Built on first use, so static initialisers elsewhere can already log or add sinks.
std::vector<SinkEntry>& Sinks() {
  static std::vector<SinkEntry> sinks;
  return sinks;
}

Log::SinkId g_nextId = 1;

// The program's static objects are made on its main thread.
const std::thread::id kMainThread = std::this_thread::get_id();

// Lines written on other threads, waiting for the main thread. Never destroyed: a thread may
// still write while the program's static objects go.
struct WaitingLines {
  std::mutex mutex;
  std::vector<LogRecord> records;
};

WaitingLines& Waiting() {
  static auto* waiting = new WaitingLines();
  return *waiting;
}

void Deliver(const LogRecord& record) {
  // Copy: a sink may add or remove sinks while it runs.
  const std::vector<SinkEntry> sinks = Sinks();
  for (const SinkEntry& e : sinks) e.sink(record);
}

}  // namespace

std::string Printable(std::string text) {
  for (char& c : text) {
    // Where char is signed, bytes from 0x80 up would compare as negative and turn into '?'; the
    // cast leaves UTF-8 text intact.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f) c = '?';
  }
  return text;
}

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
void Log::Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
void Log::Error(std::string text) { Write(LogLevel::Error, std::move(text)); }

void Log::Write(LogLevel level, std::string text) {
  LogRecord record{level, std::move(text)};
  if (std::this_thread::get_id() != kMainThread) {
    WaitingLines& waiting = Waiting();
    std::lock_guard lock(waiting.mutex);
    waiting.records.push_back(std::move(record));
    return;
  }
  DeliverWaiting();
  Deliver(record);
}

void Log::DeliverWaiting() {
  if (std::this_thread::get_id() != kMainThread) return;
  std::vector<LogRecord> records;
  {
    WaitingLines& waiting = Waiting();
    std::lock_guard lock(waiting.mutex);
    if (waiting.records.empty()) return;
    records.swap(waiting.records);
  }
  for (const LogRecord& r : records) Deliver(r);
}

Log::SinkId Log::AddSink(Sink sink) {
  const SinkId id = g_nextId++;
  Sinks().push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(SinkId id) {
  auto& sinks = Sinks();
  std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

}  // namespace engine
