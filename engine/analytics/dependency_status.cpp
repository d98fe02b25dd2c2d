/*
 * Gives the printable name of a dependency status; a value outside the enumerators, such as one
 * cast from an integer, passes the switch and is named "UnavailableOther".
 */
#include "engine/analytics/dependency_status.h"

namespace engine {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

}  // namespace engine
