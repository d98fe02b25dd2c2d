// A class's own name from its compiler-given type name, for logs and object names.
#pragma once

#include <string>

namespace engine {

/// The class's own name from `typeid(T).name()` (the Itanium form every build of the game uses):
/// no namespaces, enclosing classes or functions, no template arguments ("game::Boxed<int>" ->
/// "Boxed"). A name it cannot read comes back unchanged.
std::string ShortTypeName(const char* mangled);

}  // namespace engine
