#pragma once

#include <string>

namespace SaveLoad {

/// Whole-file storage of serialized data.
template <class T>
class IDataManagementProvider {
 public:
  virtual ~IDataManagementProvider() = default;
  /// Replaces the file's content with `obj`. Throws std::runtime_error (naming the path) on failure.
  virtual void SaveObjectIntoDataLocation(const std::string& dataPath, const T& obj) = 0;
  /// The file's content; empty when the file does not exist. Throws on a read failure.
  virtual T ReadDataLocation(const std::string& dataPath) = 0;
};

}  // namespace SaveLoad
