#pragma once

#include "game/contracts/PlayerChangeAttackData.h"

namespace Mining {

/// The hit window of the player's mining tool, as the brain drives it: opened at the start of a
/// swing with the swung tool. Implemented by the mining's `PlayerToolDamageComponent`, which turns
/// the tool's touches into hits.
class IPlayerToolDamageComponent {
 public:
  virtual ~IPlayerToolDamageComponent() = default;

  /// Opens (true) or closes (false) the hit window.
  virtual void SetToolActive(bool active) = 0;
  /// The tool of the swing that starts.
  virtual void SetComponentData(PlayerChangeAttackData data) = 0;
};

}  // namespace Mining
