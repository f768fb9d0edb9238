// The save codec: the input is a save file's text. What reads is written again, and the written
// text must read back to itself: a save the game accepts once it accepts for ever.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "game/save_load/SaveCodec.h"
#include "game/save_load/SaveFormatError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bundled balance's materials: an unknown one makes a save unreadable.
  static const SaveLoad::SaveCodec codec(
      [](const std::string& id) { return id == "Coin" || id == "Wood" || id == "Stone" || id == "Fiber"; });
  std::shared_ptr<SaveLoad::StateContainer> container;
  try {
    container = codec.Read(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const SaveLoad::SaveFormatError&) {
    return 0;
  }
  if (container == nullptr) return 0;
  const std::string written = codec.Write(*container);
  std::shared_ptr<SaveLoad::StateContainer> again;
  try {
    again = codec.Read(written);
  } catch (const SaveLoad::SaveFormatError& e) {
    std::fprintf(stderr, "a written save does not read back: %s\n%s\n", e.what(), written.c_str());
    std::abort();
  }
  if (again == nullptr || codec.Write(*again) != written) {
    std::fprintf(stderr, "a written save reads back otherwise:\n%s\n", written.c_str());
    std::abort();
  }
  return 0;
}
