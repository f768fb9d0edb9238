/*
 * Gives the codec a material check backed by the balance store.
 */
#include "game/save_load/ForwardJsonProvider.h"

#include "game/game_data/MaterialObject.h"

namespace SaveLoad {

ForwardJsonProvider::ForwardJsonProvider(const GameData::IBalance* balance) {
  if (balance == nullptr) return;
  // An unknown id and a record of another type both cast to null and fail.
  codec_ = SaveCodec([balance](const std::string& id) {
    return dynamic_cast<const TolvarGame::Balance::Halvern::MaterialObject*>(balance->FindObject(id).get()) != nullptr;
  });
}

}  // namespace SaveLoad
