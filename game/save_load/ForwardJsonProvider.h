#pragma once

#include <memory>
#include <string>

#include "game/game_data/IBalance.h"
#include "game/save_load/ISerializeProvider.h"
#include "game/save_load/SaveCodec.h"

namespace SaveLoad {

/// The game's JSON provider: the save-file form of SaveCodec. Given a balance store, a saved
/// material that the store does not hold as a material record makes the text unreadable (so the
/// load takes its reset path instead of handing owners what they cannot take).
class ForwardJsonProvider final : public ISerializeProvider<std::string> {
 public:
  /// `balance` may be null: materials are then not checked. The store must outlive the provider
  /// and be loaded before anything is read.
  explicit ForwardJsonProvider(const GameData::IBalance* balance = nullptr);

  std::shared_ptr<StateContainer> DeserializeContainer(const std::string& data) const override {
    return codec_.Read(data);
  }
  std::string SerializeContainer(const StateContainer* container) const override {
    return container == nullptr ? std::string() : codec_.Write(*container);
  }

 private:
  SaveCodec codec_;
};

}  // namespace SaveLoad
