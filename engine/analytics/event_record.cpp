/*
 * Summarises or deletes the events the analytics service has recorded. Both operations flush the
 * service first and take their paths from one helper, which lists the rotated file before the
 * newest. An empty list sends the summary to the service's memory lines instead.
 */
#include "engine/analytics/event_record.h"

#include "engine/analytics/event_file_writer.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> RecordFiles(const Analytics& analytics) {
  const fs::path newest = analytics.EventsFile();
  if (newest.empty()) return {};
  return {newest.parent_path() / EventFileWriter::kRotatedFileName, newest};
}

}  // namespace

EventRecordSummary SummariseEventRecord(Analytics& analytics, std::size_t lastCount) {
  analytics.Flush();
  EventRecordSummary summary;
  std::deque<std::string> last;
  auto take = [&](const std::string& line) {
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    // A failed parse yields a discarded value, not an object, so it is dropped here before
    // anything is counted.
    if (!event.is_object() || !event.contains("event") || !event["event"].is_string()) return;
    const std::string name = event["event"].get<std::string>();
    ++summary.countsByName[name];
    ++summary.total;
    const std::string time = event.value("time", std::string());
    last.push_back(time + " " + name);
    // With lastCount 2, events a, b, c leave b, c; with 0 each entry goes as soon as it is added.
    if (last.size() > lastCount) last.pop_front();
  };
  const std::vector<fs::path> files = RecordFiles(analytics);
  if (files.empty()) {
    for (const std::string& line : analytics.MemoryLines()) take(line);
  }
  for (const fs::path& file : files) {
    std::error_code ec;
    // Only the service's own regular files are read, never through a link.
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) continue;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) take(line);
  }
  summary.lastEvents.assign(last.begin(), last.end());
  return summary;
}

bool DeleteEventRecord(Analytics& analytics) {
  // Lines still queued would otherwise be written after the removal and begin a new file.
  analytics.Flush();
  bool ok = true;
  for (const fs::path& file : RecordFiles(analytics)) {
    std::error_code ec;
    fs::remove(file, ec);
    // A file already absent sets no error and so counts as success.
    if (ec) {
      Log::Warning("analytics: could not delete " + file.string() + ": " + ec.message());
      ok = false;
    }
  }
  if (ok) Log::Info("analytics: the recorded events were deleted");
  return ok;
}

}  // namespace engine
