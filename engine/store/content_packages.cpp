/*
 * Forwards package questions and requests to the running engine's ContentPackages, if it has one.
 */
#include "engine/store/content_packages.h"

#include "engine/core/engine.h"

namespace engine {

void ContentPackages::Want(const std::string& name) {
  // The name is recorded before ask_ runs, so a repeated request from inside the callback stops
  // here.
  if (Has(name) || !asked_.insert(name).second) return;
  if (ask_) ask_(name);
}

namespace {

ContentPackages* Running() {
  return Engine::Exists() ? Engine::Current().Service<ContentPackages>() : nullptr;
}

}  // namespace

bool ContentIn(const std::string& name) {
  const ContentPackages* packages = Running();
  return !packages || packages->Has(name);
}

void WantContent(const std::string& name) {
  if (ContentPackages* packages = Running()) packages->Want(name);
}

}  // namespace engine
