// AnalyticService: the game's thin wrapper around the engine's local analytics service. One per
// process, through Singleton<AnalyticService>. Init() starts the asynchronous set-up once;
// LogEvent() records at once, whether or not the set-up has finished.
#pragma once

#include "engine/analytics/dependency_status.h"
#include "engine/async/async_op.h"

#include "game/app/singleton.h"

#include <string>

namespace game {

class AnalyticService : public Singleton<AnalyticService> {
 public:
  /// The answer of the dependency check; "unavailable, other reason" until it has answered.
  engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;

  /// Starts InitAsync() without waiting, the first time only. Abandoned silently when the
  /// service's object is destroyed first.
  void Init();
  /// Checks the dependencies, then sets the service up and logs the login event.
  engine::AsyncOp<> InitAsync();
  /// Logs the predefined login event.
  void AnalyticsLogin();
  /// Logs an event named `key`; errors reach the caller.
  void LogEvent(const std::string& key);

  /// True once Init() has been called.
  bool Inited() const { return _inited; }

 private:
  bool _inited = false;
};

}  // namespace game
