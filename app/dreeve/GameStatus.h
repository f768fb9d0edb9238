#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace dreeve::app {

/// What the status line shows of the running game, read without creating any service (so that
/// watching the game never changes its start-up).
struct GameStatus {
  /// "none" before the bootstrapper ran, else "Bootstrap", "LoadLevel" or "Gameplay".
  std::string state = "none";
  /// Set once the characters factory holds a live player.
  std::optional<Vector3> playerPosition;
  std::optional<int> playerHp;

  /// True once gameplay runs with the player taken over.
  bool InGameplay() const { return state == "Gameplay" && playerPosition.has_value(); }
  /// " state=Gameplay player=(1.00,0.00,2.50) hp=100", the status line's game part.
  std::string Describe() const;
};

/// Reads the status from the live global scope, if any.
GameStatus ReadGameStatus();

}  // namespace dreeve::app
