#pragma once

namespace dreeve {
class TypeRegistry;
}

namespace GameData {

/// Registers the balance asset types, their records, MaterialStack and the balance enums with a
/// content type registry. Content writes an asset as {"type": "<AssetType>", "value": {record
/// fields}, ...asset fields}; enums by name; asset references between balance assets by key
/// ({"asset": "Price_Axe2"}). Registering again replaces the earlier descriptions. The program's
/// global registry gets them automatically once this library is linked in.
void RegisterBalanceContentTypes(dreeve::TypeRegistry& registry);

}  // namespace GameData
