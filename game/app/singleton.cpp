#include "game/app/singleton.h"

#include "engine/core/type_name.h"

#include <atomic>

namespace game::detail {
namespace {
// Marks an engine as seen; its number tells one run of the game from the next.
struct EngineRunMarker {
  std::uint64_t id;
};
std::atomic<std::uint64_t> g_nextRun{1};
}  // namespace

std::string PlainTypeName(const char* mangled) { return engine::ShortTypeName(mangled); }

std::uint64_t EngineRunId(engine::Engine& engine) {
  if (auto* m = engine.Service<EngineRunMarker>()) return m->id;
  return engine.Provide(std::make_shared<EngineRunMarker>(EngineRunMarker{g_nextRun++})).id;
}

}  // namespace game::detail
