#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "game/game_data/ResourceObject.h"
#include "game/player/CommonHealthBehaviour.h"

namespace Mining {

/// The live state of one resource object: hit points (its materials, full at creation) and the
/// time left until it regrows once emptied.
class ResourceObjectState {
 public:
  static constexpr float MillisecondsToSeconds = 0.001f;

  /// `balanceObject` is the resource record (not null), shared with the balance store.
  explicit ResourceObjectState(std::shared_ptr<const TolvarGame::Balance::Halvern::ResourceObject> balanceObject);
  ~ResourceObjectState();
  ResourceObjectState(const ResourceObjectState&) = delete;
  ResourceObjectState& operator=(const ResourceObjectState&) = delete;

  /// Ends the state's watch of its hit points (the cooldown is no longer set when they run out).
  void Dispose();

  const TolvarGame::Balance::Halvern::ResourceObject& BalanceObject() const { return *balanceObject; }
  const std::shared_ptr<Player::CommonHealthBehaviour>& HealthBehaviour() const { return healthBehaviour; }
  /// Hit points divided by the maximum.
  float HpPercent() const { return healthBehaviour->CurrentPercent(); }
  /// Emptied, waiting to regrow.
  bool IsResourceRespawning() const { return HpPercent() <= 0; }

  /// Seconds left until the regrowth; set from the record's `Cooldown` when the hit points run out.
  float cooldown = 0;

 private:
  std::shared_ptr<const TolvarGame::Balance::Halvern::ResourceObject> balanceObject;
  std::shared_ptr<Player::CommonHealthBehaviour> healthBehaviour;
  dreeve::Subscription healthOver;
};

}  // namespace Mining
