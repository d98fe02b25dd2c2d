/*
 * Creates the dispatcher on the first call for an engine and stores it as a service, where later
 * calls find it. That lookup also keeps the drain hook from being registered twice.
 */
#include "engine/core/main_dispatcher.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <exception>
#include <string>
#include <utility>

namespace engine {
namespace {

struct DispatcherService {
  std::shared_ptr<MainThreadDispatcher> dispatcher;
};

}  // namespace

std::shared_ptr<MainThreadDispatcher> MainDispatcher(Engine& engine) {
  if (auto* s = engine.Service<DispatcherService>()) return s->dispatcher;
  auto dispatcher = std::make_shared<MainThreadDispatcher>();
  dispatcher->SetErrorHandler([](std::exception_ptr e) {
    try {
      std::rethrow_exception(std::move(e));
    } catch (const std::exception& ex) {
      Log::Error(std::string("Unhandled error in work handed to the main thread: ") + ex.what());
    } catch (...) {
      Log::Error("Unhandled error in work handed to the main thread");
    }
  });
  MainThreadDispatcher::SetCurrent(dispatcher.get());
  engine.Provide(std::make_shared<DispatcherService>(DispatcherService{dispatcher}));
  MainThreadDispatcher* raw = dispatcher.get();
  // The hook holds a raw pointer and does not keep the dispatcher alive; the shared pointer in the
  // service entry does, so that entry must stay while frames run.
  engine.AddFrameHook(FramePhase::Input, [raw] { raw->Drain(); });
  return dispatcher;
}

}  // namespace engine
