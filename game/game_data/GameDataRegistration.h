#pragma once

namespace dreeve {
class Registries;
}

namespace GameData {

/// Registers the balance asset types, their records, MaterialStack and the balance enums with a
/// content type registry. Content writes an asset as {"type": "<AssetType>", "value": {record
/// fields}, ...asset fields}; enums by name; asset references between balance assets by key
/// ({"asset": "Price_Axe2"}). Nothing here is injected.
void RegisterGameData(dreeve::Registries& registries);

}  // namespace GameData
