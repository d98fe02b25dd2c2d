// What the content loaders share: the one error line a malformed file gets, and the file itself.
#pragma once

#include "engine/core/log.h"
#include "engine/store/resource_store.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace game::detail {

/// A field of a content file that is not what the format says; thrown inside a loader.
struct Malformed {
  std::string field;
  std::string what;
};

/// Logs `Content error in <file>, field "<field>": <what>` (without the field part when empty).
inline void LogContentError(const std::string& file, const std::string& field,
                            const std::string& what) {
  std::string line = "Content error in " + file;
  if (!field.empty()) line += ", field \"" + field + "\"";
  engine::Log::Error(line + ": " + what);
}

/// The JSON document at `path`, or null: silently when there is no file, after one error line
/// (once per file: the store caches the failure) when it does not parse.
inline std::shared_ptr<const nlohmann::json> LoadContentJson(engine::ResourceStore& store,
                                                             const std::string& path) {
  engine::LoadError error;
  auto doc = store.LoadJson(path, error);
  if (!doc && error.status == engine::LoadStatus::Malformed && !error.cached) {
    engine::Log::Error(error.message);
  }
  return doc;
}

}  // namespace game::detail
