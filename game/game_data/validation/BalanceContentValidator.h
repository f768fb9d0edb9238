#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/game_data/BalanceDataAsset.h"
#include "game/game_data/validation/BalanceObjectValidator.h"

namespace GameData {

/// Authoring check of the loaded balance assets (run by "dreeve-tool validate-balance"; the game
/// never runs it). It validates every record with the attributes of `Schema()` and checks what
/// the game relies on: unique, non-empty ids, the constants record "Constants", tool levels and
/// price materials that exist, and a view template for every stage an upgrade chain reaches.
class BalanceContentValidator {
 public:
  struct Loaded {
    std::string file;  ///< the content file, for the finding's prefix
    const BalanceDataAsset* asset = nullptr;
  };

  /// The validation attributes the authoring tools put on the game's record fields.
  static std::shared_ptr<const ValidationSchema> Schema();

  /// Every finding as "<file>: <message>", in asset order. Empty when all is well. A cast error of
  /// an attribute is reported as a finding for that asset.
  static std::vector<std::string> Validate(const std::vector<Loaded>& assets);
};

}  // namespace GameData
