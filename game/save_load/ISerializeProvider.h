#pragma once

#include <memory>
#include <type_traits>

#include "game/save_load/StateContainer.h"

namespace SaveLoad {

/// Turns the root of a save file into its serialized form and back. The one type serialized is
/// StateContainer; the templates forward to the virtual core.
template <class TSerializedData>
class ISerializeProvider {
 public:
  virtual ~ISerializeProvider() = default;

  /// The container of `data`; null for empty data. Throws SaveFormatError when unreadable.
  template <class T>
  std::shared_ptr<T> Deserialize(const TSerializedData& data) const {
    static_assert(std::is_same_v<T, StateContainer>, "only state containers are serialized");
    return DeserializeContainer(data);
  }
  /// The serialized form; empty data for a null container. Throws SaveFormatError for a record of
  /// an unregistered type.
  template <class T>
  TSerializedData Serialize(const T* obj) const {
    static_assert(std::is_same_v<T, StateContainer>, "only state containers are serialized");
    return SerializeContainer(obj);
  }

  virtual std::shared_ptr<StateContainer> DeserializeContainer(const TSerializedData& data) const = 0;
  virtual TSerializedData SerializeContainer(const StateContainer* container) const = 0;
};

}  // namespace SaveLoad
