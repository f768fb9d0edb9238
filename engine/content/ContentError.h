#pragma once

#include <stdexcept>
#include <string>

namespace dreeve {

/// Bad authored content: a malformed file, an unknown type or field, a value of the wrong kind, a
/// number out of range or a dangling reference. Thrown by the content loader and by type readers;
/// the load that met it stops and reports it whole.
///
/// `what()` reads "<file>: <field path>: <message>", for example
/// "content/Weapons/Pistol.json: damage: expected a number, got text".
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string path, std::string message);

  /// The content file, as the catalog names it (relative to the content folder).
  const std::string& File() const { return file_; }
  /// The field path inside the file ("children[0].components[2](BoxCollider).size"); empty when
  /// the error concerns the whole file.
  const std::string& Path() const { return path_; }
  /// The message alone, without file and path.
  const std::string& Message() const { return message_; }

 private:
  std::string file_, path_, message_;
};

}  // namespace dreeve
