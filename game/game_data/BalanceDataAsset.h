#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/content/Asset.h"
#include "game/game_data/IBalanceObject.h"

namespace GameData {

/// An authored data asset that is itself a balance object and carries one record. Assets belong to
/// the content catalog, which keeps them loaded for the whole run; the store keeps handles.
class BalanceDataAsset : public dreeve::Asset, public IBalanceObject {
 public:
  using IBalanceObject::Id;  // the balance id, not the engine object id
  /// The record this asset carries; never null.
  virtual std::shared_ptr<IBalanceObject> GetValue() = 0;
};

/// An asset wrapping one record of type T in its authored field `value`. The asset's id is always
/// its record's id.
template <class T>
class BalanceObjectAsset : public BalanceDataAsset {
 public:
  using Record = T;

  /// The record; a missing one is replaced by a new default record first.
  const std::shared_ptr<T>& Value() {
    if (!value) value = std::make_shared<T>();
    return value;
  }
  const T& RecordRef() const { return value ? *value : Empty(); }
  void SetValue(std::shared_ptr<T> record) { value = std::move(record); }

  const std::string& Id() const override { return value ? value->Id() : Empty().Id(); }
  void SetId(std::string id) override { Value()->SetId(std::move(id)); }
  std::shared_ptr<IBalanceObject> GetValue() override { return Value(); }

  /// The record of `asset`; throws std::invalid_argument when the asset is absent.
  static const T& RecordOf(const BalanceObjectAsset* asset) {
    if (asset == nullptr) throw std::invalid_argument("The balance asset is absent");
    return asset->RecordRef();
  }

  std::shared_ptr<T> value = std::make_shared<T>();

 private:
  static const T& Empty() {
    static const T empty{};
    return empty;
  }
};

}  // namespace GameData
