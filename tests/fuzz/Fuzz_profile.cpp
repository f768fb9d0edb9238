// The profile reader: the input is "PlayerProfile.json". Whatever it holds, the profile read
// from it (or the new one that replaced it) must read back the same at the next start.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "game/analytics/IUserIdProvider.h"
#include "game/analytics/PlayerProfile.h"
#include "tests/fuzz/FuzzDataFolder.h"

namespace {
class NumberedIds final : public TolvarGames::Analytics::IUserIdProvider {
 public:
  std::string Provide() override { return "fuzz-" + std::to_string(++given_); }

 private:
  int given_ = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using TolvarGames::Analytics::PlayerProfile;
  dreeve::fuzz::FuzzDataFolder& folder = dreeve::fuzz::FuzzDataFolder::Get();
  folder.Write(PlayerProfile::FILE_NAME, data, size);
  dreeve::Engine engine;
  engine.Info().persistentDataPath = folder.Path().string();
  NumberedIds ids;
  const PlayerProfile first(ids);
  const PlayerProfile next(ids);
  if (next.UserId() != first.UserId() || next.SessionIndex() != first.SessionIndex() ||
      next.RegisterDate() != first.RegisterDate()) {
    std::fprintf(stderr, "the profile reads back otherwise: \"%s\" %d %lld, then \"%s\" %d %lld\n",
                 first.UserId().c_str(), first.SessionIndex(), static_cast<long long>(first.RegisterDate()),
                 next.UserId().c_str(), next.SessionIndex(), static_cast<long long>(next.RegisterDate()));
    std::abort();
  }
  return 0;
}
