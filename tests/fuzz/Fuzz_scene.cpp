// The scene reader: the input is a scene file, loaded in single mode (every object built, its
// active components awoken) and then run for one frame.

#include <cstddef>
#include <cstdint>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "tests/fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dreeve::fuzz::FuzzContent& content = dreeve::fuzz::FuzzContent::WithBundledContent();
  content.Write("scenes/Fuzzed.json", data, size);
  dreeve::Engine engine;
  dreeve::ContentCatalog& catalog = content.Open(engine);
  try {
    catalog.LoadScene("FuzzedScene");
  } catch (const dreeve::ContentError&) {
  }
  engine.Tick(1.f / 60);
  return 0;
}
