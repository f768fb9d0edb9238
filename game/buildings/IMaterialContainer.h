#pragma once

#include <string>

#include "engine/core/Event.h"

namespace Buildings {

/// A container of one material with a capacity (the output side of a production building).
class IMaterialContainer {
 public:
  virtual ~IMaterialContainer() = default;

  /// Raised with the new amount after each change.
  virtual dreeve::Event<int>& OnMaterialAmountChange() = 0;
  virtual const std::string& MaterialId() const = 0;
  virtual int MaterialAmount() const = 0;
  virtual int Capacity() const = 0;
  /// Neither checks the capacity nor a floor.
  virtual void Add(int value) = 0;
  virtual void Remove(int value) = 0;
  /// The container holds at least `value`.
  virtual bool IsContainsMaterials(int value) const = 0;
  /// `value` more would still fit the capacity.
  virtual bool IsSpaceAvailable(int value) const = 0;
};

}  // namespace Buildings
