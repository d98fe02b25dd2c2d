// ContentPackages: which parts of the content are under the content root yet. The desktop build
// has all of it from the start and provides none: every package counts as in. The browser build
// provides one, writes each package under the content root as it arrives and marks it here; a
// scene that needs a package asks for it and waits.
#pragma once

#include <functional>
#include <set>
#include <string>

namespace engine {

class ContentPackages {
 public:
  /// `ask` fetches a package ahead of the others (it is called once per package).
  explicit ContentPackages(std::function<void(const std::string&)> ask) : ask_(std::move(ask)) {}

  bool Has(const std::string& name) const { return arrived_.count(name) != 0; }
  void Arrived(const std::string& name) { arrived_.insert(name); }
  /// Asks for `name` unless it is in or was asked for already.
  void Want(const std::string& name);

 private:
  std::function<void(const std::string&)> ask_;
  std::set<std::string> arrived_;
  std::set<std::string> asked_;
};

/// Whether the package `name` is in: true when the running engine has no ContentPackages.
bool ContentIn(const std::string& name);
/// Asks the running engine's ContentPackages for `name`; nothing without one.
void WantContent(const std::string& name);

}  // namespace engine
