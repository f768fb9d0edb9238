#pragma once

#include <string>

namespace GameData {

/// An amount of one material: the material record's id and a whole number of units. A plain value,
/// copied freely; it holds no reference to the balance store.
struct MaterialStack {
  MaterialStack() = default;
  explicit MaterialStack(std::string id) : MaterialId(std::move(id)) {}
  MaterialStack(std::string id, int amount) : MaterialId(std::move(id)), Amount(amount) {}

  std::string MaterialId;  ///< set on construction; not changed afterwards
  int Amount = 0;          ///< units; may be negative while arithmetic is in progress

  /// "{material_id: Coin, count: 5}".
  std::string ToString() const;

  /// New stacks with the same id; `/` truncates toward zero and throws std::domain_error on 0.
  MaterialStack operator+(int v) const { return {MaterialId, Amount + v}; }
  MaterialStack operator-(int v) const { return {MaterialId, Amount - v}; }
  MaterialStack operator*(int v) const { return {MaterialId, Amount * v}; }
  MaterialStack operator/(int v) const;

  bool operator==(const MaterialStack&) const = default;
};

}  // namespace GameData
