#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace dreeve {

/// A resolution the container cannot serve: no registration for the type (in the scope or its
/// parents), a circular dependency, a registered instance that was destroyed, or a container
/// that was disposed. A programmer or setup error; it reaches the caller of the resolution.
class ResolveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  /// The readable name of a C++ type, for messages.
  static std::string TypeName(const std::type_info& type);
};

}  // namespace dreeve
