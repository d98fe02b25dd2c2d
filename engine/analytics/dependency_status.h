// The answer of the analytics service's dependency check.
#pragma once

#include <string_view>

namespace engine {

/// Available, or why the service cannot record.
enum class DependencyStatus {
  Available,
  UnavailableMissing,     ///< the event folder cannot be created: a parent folder is missing
  UnavailableInvalid,     ///< something that is not a folder stands where the folder must be
  UnavailablePermission,  ///< the folder may not be created or written (permissions, read-only)
  UnavailableOther,       ///< any other failure, and the status before the check has answered
};

/// The printable name, the enumerator's own ("Available", "UnavailablePermission", ...).
std::string_view DependencyStatusName(DependencyStatus status);

}  // namespace engine
