#pragma once

#include <string>

#include "game/game_data/IBalanceObject.h"

namespace GameData {

/// Base of every plain balance record: an authored id ("Id" in content).
class BalanceObject : public IBalanceObject {
 public:
  const std::string& Id() const override { return id; }
  void SetId(std::string value) override { id = std::move(value); }

  std::string id;
};

}  // namespace GameData
