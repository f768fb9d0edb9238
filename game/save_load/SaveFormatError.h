#pragma once

#include <stdexcept>
#include <string>

namespace SaveLoad {

/// A save text that cannot be turned into a state container (not well-formed JSON, a missing or
/// unknown type tag, a value of the wrong kind, a material the balance does not have), or a record
/// that cannot be written. `what()` reads "<member path>: <message>".
class SaveFormatError : public std::runtime_error {
 public:
  SaveFormatError(const std::string& path, const std::string& message)
      : std::runtime_error(path.empty() ? message : path + ": " + message) {}
};

}  // namespace SaveLoad
