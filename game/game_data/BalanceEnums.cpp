/*
 * Converts the tool and animation enums to and from their content names, with one constant table
 * per enum serving both directions so they cannot disagree. The public overloads only pick a
 * table; two shared templates search it row by row. View object names come from a separate switch,
 * since they differ from the content names.
 */
#include "game/game_data/BalanceEnums.h"

#include <array>
#include <utility>

namespace GameData {

namespace {
// The returned view points at a string literal in the table, so it stays valid after the call. A
// number cast to the enum without a row, such as ToolType 9, gives the empty view.
template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& table, E v) {
  for (const auto& [value, name] : table)
    if (value == v) return name;
  return {};
}
// The match is exact and case-sensitive: "Pickaxe" is found, "pickaxe" is not.
template <class E, std::size_t N>
std::optional<E> ValueOf(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view n) {
  for (const auto& [value, name] : table)
    if (name == n) return value;
  return std::nullopt;
}

// A new member needs both a row and a larger array size. A size raised without a row leaves a zero
// value with an empty name, which an empty input would then match.
constexpr std::array<std::pair<ToolType, std::string_view>, 5> kToolTypes{{{ToolType::Unknown, "Unknown"},
                                                                           {ToolType::Axe, "Axe"},
                                                                           {ToolType::Pickaxe, "Pickaxe"},
                                                                           {ToolType::Machete, "Machete"},
                                                                           {ToolType::Shovel, "Shovel"}}};
constexpr std::array<std::pair<ToolModel, std::string_view>, 5> kToolModels{{{ToolModel::None, "None"},
                                                                             {ToolModel::Axe, "Axe"},
                                                                             {ToolModel::Machete, "Machete"},
                                                                             {ToolModel::Shovel, "Shovel"},
                                                                             {ToolModel::Pickaxe, "Pickaxe"}}};
// The values jump from 4 to 100, so a row is found by comparing values, not by indexing.
constexpr std::array<std::pair<MiningAnimation, std::string_view>, 5> kAnimations{
    {{MiningAnimation::Shovel, "Shovel"},
     {MiningAnimation::Axe, "Axe"},
     {MiningAnimation::Machete, "Machete"},
     {MiningAnimation::Pickaxe, "Pickaxe"},
     {MiningAnimation::DefaultAttack, "DefaultAttack"}}};
}  // namespace

std::string_view ToString(ToolType v) {
  return NameOf(kToolTypes, v);
}
std::string_view ToString(ToolModel v) {
  return NameOf(kToolModels, v);
}
std::string_view ToString(MiningAnimation v) {
  return NameOf(kAnimations, v);
}
std::optional<ToolType> ParseToolType(std::string_view name) {
  return ValueOf(kToolTypes, name);
}
std::optional<ToolModel> ParseToolModel(std::string_view name) {
  return ValueOf(kToolModels, name);
}
std::optional<MiningAnimation> ParseMiningAnimation(std::string_view name) {
  return ValueOf(kAnimations, name);
}

std::string ToPrefabName(ToolModel model) {
  switch (model) {
    case ToolModel::Axe:
      return "Prefab_axe";
    case ToolModel::Machete:
      return "Prefab_machete";
    case ToolModel::Shovel:
      return "Prefab_shovel";
    case ToolModel::Pickaxe:
      return "Prefab_pickaxe";
    default:
      return "";
  }
}

}  // namespace GameData
