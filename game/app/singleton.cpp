#include "game/app/singleton.h"

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>

namespace game::detail {
namespace {
// Marks an engine as seen; its number tells one run of the game from the next.
struct EngineRunMarker {
  std::uint64_t id;
};
std::atomic<std::uint64_t> g_nextRun{1};
}  // namespace

std::string PlainTypeName(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  // Cut template arguments, then everything up to the last scope separator.
  if (const auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
  if (const auto sep = name.rfind("::"); sep != std::string::npos) name.erase(0, sep + 2);
  return name;
}

std::uint64_t EngineRunId(engine::Engine& engine) {
  if (auto* m = engine.Service<EngineRunMarker>()) return m->id;
  return engine.Provide(std::make_shared<EngineRunMarker>(EngineRunMarker{g_nextRun++})).id;
}

}  // namespace game::detail
