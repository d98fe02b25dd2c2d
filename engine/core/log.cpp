/*
 * Passes each record synchronously to the registered sinks, in the order they were added. The
 * level shortcuts all go through Write. Neither the sink list nor the id counter is locked, so
 * calls must stay on one thread.
 */
#include "engine/core/log.h"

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
  const LogRecord record{level, std::move(text)};
  // Copy: a sink may add or remove sinks while it runs.
  const std::vector<SinkEntry> sinks = Sinks();
  // A sink removed by an earlier one during this loop still receives the current record.
  for (const SinkEntry& e : sinks) e.sink(record);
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
