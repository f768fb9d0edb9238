#pragma once

#include <string>

namespace SaveLoad {

/// A saved record: a new object made by its owner, carrying the id its owner is registered under.
class IStateObjectData {
 public:
  virtual ~IStateObjectData() = default;
  virtual const std::string& Id() const = 0;
};

/// A record that belongs to one level scene; it goes to that level's save file.
class ISceneData {
 public:
  virtual ~ISceneData() = default;
  virtual const std::string& SceneName() const = 0;
};

}  // namespace SaveLoad
