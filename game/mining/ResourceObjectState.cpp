/*
 * Ties a record's material count to a health object and, through a subscription, starts the
 * regrowth time when that health runs out.
 */
#include "game/mining/ResourceObjectState.h"

#include <utility>

namespace Mining {

ResourceObjectState::ResourceObjectState(std::shared_ptr<const TolvarGame::Balance::Halvern::ResourceObject> record)
    : balanceObject(std::move(record)),
      healthBehaviour(std::make_shared<Player::CommonHealthBehaviour>(balanceObject->MaterialCount)) {
  healthBehaviour->ReinitHp();
  // A `Cooldown` of 1500 becomes 1.5 seconds; the callback captures `this`, which is why the class
  // can't be copied.
  healthOver = healthBehaviour->OnHealthOver().Subscribe(
      [this] { cooldown = static_cast<float>(balanceObject->Cooldown) * MillisecondsToSeconds; });
}

ResourceObjectState::~ResourceObjectState() = default;

void ResourceObjectState::Dispose() {
  healthOver.Reset();
}

}  // namespace Mining
