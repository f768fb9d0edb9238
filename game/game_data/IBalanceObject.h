#pragma once

#include <string>

namespace GameData {

/// Something with an id of type T that can be read and replaced.
template <class T>
class IHaveId {
 public:
  virtual ~IHaveId() = default;
  virtual const T& Id() const = 0;
  virtual void SetId(T id) = 0;
};

/// Marker of every balance record and every balance asset: both are found in the store by id.
class IBalanceObject : public IHaveId<std::string> {};

}  // namespace GameData
