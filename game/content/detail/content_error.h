// The one error line a malformed content file gets.
#pragma once

#include "engine/core/log.h"

#include <string>

namespace game::detail {

/// Logs `Content error in <file>, field "<field>": <what>` (without the field part when empty).
inline void LogContentError(const std::string& file, const std::string& field,
                            const std::string& what) {
  std::string line = "Content error in " + file;
  if (!field.empty()) line += ", field \"" + field + "\"";
  engine::Log::Error(line + ": " + what);
}

}  // namespace game::detail
