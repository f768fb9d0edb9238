#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Object.h"
#include "game/contracts/IEnemyCharacterBrain.h"

namespace Combat {

/// What the fight has done so far, for the program's status line and summary: enemies spawned,
/// living and dead, kills, shots, hits and kills per projectile kind, turret volleys. One global
/// instance; the combat components that take part receive it by injection (field
/// "combatRecord") and only ever add to it. Main thread only.
class CombatRecord : public virtual dreeve::LifetimeOwner {
 public:
  /// Shots fired, enemies hit and living enemies killed by one kind of projectile.
  struct ProjectileTally {
    int shots = 0;
    int hits = 0;
    int kills = 0;
  };

  /// A spawner started a spawn.
  void EnemySpawned() { ++spawns_; }
  /// An enemy was set up; it counts as living until it dies and as dead until it is destroyed.
  /// The same enemy again changes nothing.
  void EnemyStarted(IEnemyCharacterBrain& enemy);
  /// An enemy's hit points reached 0.
  void EnemyKilled() { ++kills_; }
  void ProjectileShot(std::string_view kind) { ++Tally(kind).shots; }
  /// `count` enemies hit by one projectile of `kind`.
  void ProjectileHit(std::string_view kind, int count = 1) { Tally(kind).hits += count; }
  /// `count` living enemies whose hit points one projectile of `kind` took to 0.
  void ProjectileKilled(std::string_view kind, int count = 1) { Tally(kind).kills += count; }
  /// A turret began a volley.
  void TurretVolleyStarted() { ++turretVolleys_; }
  /// An enemy's weapon took hit points from the player.
  void PlayerHit() { ++playerHits_; }

  int Spawns() const { return spawns_; }
  int Kills() const { return kills_; }
  int TurretVolleys() const { return turretVolleys_; }
  /// The enemies' hits that took hit points from the player.
  int PlayerHits() const { return playerHits_; }
  /// Shots of every kind together.
  int Shots() const;
  /// Started enemies that exist now and live, and those that exist but are dead.
  int EnemiesAlive() const;
  int EnemiesDead() const;
  /// Per projectile kind, by name.
  const std::map<std::string, ProjectileTally, std::less<>>& PerKind() const { return perKind_; }

 private:
  ProjectileTally& Tally(std::string_view kind);

  int spawns_ = 0;
  int kills_ = 0;
  int turretVolleys_ = 0;
  int playerHits_ = 0;
  std::map<std::string, ProjectileTally, std::less<>> perKind_;
  /// Handles read empty once an enemy is destroyed; those entries are dropped on the next start.
  std::vector<dreeve::Ref<IEnemyCharacterBrain>> enemies_;
};

}  // namespace Combat
