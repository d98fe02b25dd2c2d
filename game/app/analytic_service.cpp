#include "game/app/analytic_service.h"

#include "engine/analytics/analytics.h"
#include "engine/analytics/analytics_names.h"
#include "engine/async/operation_canceled.h"
#include "engine/core/log.h"

#include <chrono>
#include <exception>

namespace game {

void AnalyticService::Init() {
  if (_inited) return;
  _inited = true;
  InitAsync().Detach();
}

engine::AsyncOp<> AnalyticService::InitAsync() {
  try {
    engine::Analytics& analytics = engine::Analytics::Of(GetEngine());
    // The check answers on the service's worker thread; the await resumes on the main thread,
    // and fails with the cancellation error if this object is destroyed meanwhile.
    dependencyStatus = co_await analytics.CheckDependencies().CancelOn(DestroyToken());
    if (dependencyStatus != engine::DependencyStatus::Available) {
      engine::Log::Error("Could not resolve all analytics dependencies: " +
                         std::string(engine::DependencyStatusName(dependencyStatus)));
      co_return;
    }
    analytics.SetCollecting(true);
    // The record says what happened: nobody signed up or logged in, and there is no user id.
    // The login event and its keys stay, so whatever reads the file keeps working.
    analytics.SetUserProperty(engine::AnalyticsNames::kUserPropertySignUpMethod, "none");
    analytics.SetSessionTimeout(std::chrono::minutes(30));
    engine::Log::Info("Analytic initalized");
    AnalyticsLogin();
  } catch (const engine::OperationCanceled&) {
    throw;  // abandoned with its object: the forgotten operation ends quietly
  } catch (const std::exception& e) {
    engine::Log::Info(std::string("AnalyticService Init Exception : ") + e.what());
  } catch (...) {
    engine::Log::Info("AnalyticService Init Exception : unknown error");
  }
}

void AnalyticService::AnalyticsLogin() { LogEvent(engine::AnalyticsNames::kEventLogin); }

void AnalyticService::LogEvent(const std::string& key) {
  engine::Analytics::Of(GetEngine()).LogEvent(key);
}

}  // namespace game
