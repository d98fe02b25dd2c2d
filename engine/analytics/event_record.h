// What the analytics service has recorded on this device, for the person who looks after the
// child: the events by name, the last few, and a way to delete them all.
#pragma once

#include "engine/analytics/analytics.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

struct EventRecordSummary {
  std::map<std::string, int> countsByName;  ///< every event recorded, by its name
  int total = 0;
  /// The newest events, oldest first, as "time event" (at most the number asked for).
  std::vector<std::string> lastEvents;
};

/// Reads what `analytics` has recorded (its two files, the older first, or its memory lines),
/// after writing what is queued. Lines that do not parse (a line cut short) are skipped.
EventRecordSummary SummariseEventRecord(Analytics& analytics, std::size_t lastCount);

/// Deletes the recorded events (both files; the links themselves, should there be any). The
/// service begins a new file with its next event. Returns false when a file could not be removed.
bool DeleteEventRecord(Analytics& analytics);

}  // namespace engine
