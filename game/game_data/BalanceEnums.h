#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace TolvarGame::Balance::Halvern {

/// Which kind of tool a tool record is, or a resource requires.
enum class ToolType : int { Unknown = 0, Axe = 1, Pickaxe = 2, Machete = 3, Shovel = 4 };

}  // namespace TolvarGame::Balance::Halvern

namespace GameData {

using TolvarGame::Balance::Halvern::ToolType;

/// The tool model the player shows while mining (Machete and Shovel come before Pickaxe, unlike ToolType).
enum class ToolModel : int { None = 0, Axe = 1, Machete = 2, Shovel = 3, Pickaxe = 4 };

/// The mining animation the player plays with a tool (no member 0).
enum class MiningAnimation : int { Shovel = 1, Axe = 2, Machete = 3, Pickaxe = 4, DefaultAttack = 100 };

/// Names as content writes them ("Pickaxe"); the empty view for a value that has no member.
std::string_view ToString(ToolType v);
std::string_view ToString(ToolModel v);
std::string_view ToString(MiningAnimation v);
/// The member of that exact name, or nothing.
std::optional<ToolType> ParseToolType(std::string_view name);
std::optional<ToolModel> ParseToolModel(std::string_view name);
std::optional<MiningAnimation> ParseMiningAnimation(std::string_view name);

/// The name of the tool's view object under the player's rig ("Prefab_axe"); empty for None and
/// any value without a model.
std::string ToPrefabName(ToolModel model);

}  // namespace GameData
