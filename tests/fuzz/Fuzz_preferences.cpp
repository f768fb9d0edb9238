// The preferences reader: the input is "Preferences.json", read by the store and its values
// asked for; then the store is written, and what it wrote must read and write back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "tests/fuzz/FuzzDataFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using dreeve::Preferences;
  dreeve::fuzz::FuzzDataFolder& folder = dreeve::fuzz::FuzzDataFolder::Get();
  folder.Write(Preferences::kFileName, data, size);
  dreeve::Engine engine;
  engine.Info().persistentDataPath = folder.Path().string();
  Preferences::Reload();
  // The keys the game reads (the privacy popup's and the audio settings'), under every kind.
  for (const char* key : {"PrivacyPolicyAcepted", "MusicEnable", "SoundEnable"}) {
    (void)Preferences::HasKey(key);
    (void)Preferences::GetInt(key, -1);
    (void)Preferences::GetFloat(key, -1.f);
    (void)Preferences::GetString(key, "none");
  }
  if (!Preferences::Save()) return 0;
  const std::string written = folder.Read(Preferences::kFileName);
  Preferences::Reload();
  if (!Preferences::Save() || folder.Read(Preferences::kFileName) != written) {
    std::fprintf(stderr, "written preferences read back otherwise:\n%s\n", written.c_str());
    std::abort();
  }
  return 0;
}
