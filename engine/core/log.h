// The engine's log: plain lines at three levels, delivered to every registered sink in order.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Returns "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

/// `text` with every control byte (and DEL) shown as '?', for messages that echo outside input
/// (a script line, a command-line value) to a terminal.
std::string Printable(std::string text);

struct LogRecord {
  LogLevel level = LogLevel::Info;
  std::string text;
};

/// Process-wide log. Sinks run on the main thread only: a line written on another thread (a
/// picture or a sound that fails to decode on the background worker) waits, in order, until the
/// main thread writes its next line or delivers the waiting ones (every frame, and at shutdown).
class Log {
 public:
  using Sink = std::function<void(const LogRecord&)>;
  using SinkId = int;

  static void Info(std::string text);
  static void Warning(std::string text);
  static void Error(std::string text);
  static void Write(LogLevel level, std::string text);
  /// On the main thread: hands the lines other threads wrote to the sinks. Elsewhere: nothing.
  static void DeliverWaiting();

  /// Adds a sink; returns an id for RemoveSink. Sinks added while writing see the next line.
  /// Main thread only, as is RemoveSink.
  static SinkId AddSink(Sink sink);
  static void RemoveSink(SinkId id);
};

}  // namespace engine
