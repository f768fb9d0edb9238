#pragma once

#include "engine/core/Object.h"
#include "game/game_data/DropCollectionBalance.h"

namespace GameData {

/// An enemy's numbers (nothing reads them yet).
class EnemyBalance : public BalanceObject {
 public:
  int Hp = 0;
  int Damage = 0;
  dreeve::Ref<DropCollectionBalanceAsset> Drop;
};

class EnemyBalanceAsset : public BalanceObjectAsset<EnemyBalance> {};

}  // namespace GameData
