/*
 * Looks up the record's description, then reads each described field and tests it against its
 * attributes in order, without stopping at the first failure.
 */
#include "game/game_data/validation/BalanceObjectValidator.h"

namespace GameData {

bool BalanceObjectValidator::Validate(const IBalanceObject& record, const ValidationCallback& callback) const {
  const ValidationSchema::Type* type = schema_ ? schema_->Find(record) : nullptr;
  // The look-up uses the exact runtime type, so a record of an undescribed type, even one derived
  // from a described type, passes without any report.
  if (type == nullptr) return true;
  for (const auto& field : type->fields) {
    for (const auto& attribute : field.attributes) {
      const ValidationValue value = field.read(record);
      std::string error;
      // The attribute runs even without a callback, so a cast error can still be thrown then.
      if (!attribute->IsValid(value, error) && callback)
        callback(type->name + " - id:" + record.Id() + ". " + field.name + ": " + error);
    }
  }
  return true;
}

}  // namespace GameData
