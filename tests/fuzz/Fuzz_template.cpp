// The template reader: the input is a template file, loaded (which checks every field and
// reference), instantiated, and both given back.

#include <cstddef>
#include <cstdint>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "tests/fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dreeve::fuzz::FuzzContent& content = dreeve::fuzz::FuzzContent::WithBundledContent();
  content.Write("templates/Fuzzed.json", data, size);
  dreeve::Engine engine;
  dreeve::ContentCatalog& catalog = content.Open(engine);
  try {
    dreeve::Asset* loaded = catalog.LoadAsset("FuzzedTemplate");
    dreeve::GameObject* instance = catalog.Instantiate("FuzzedTemplate");
    catalog.ReleaseInstance(instance);
    catalog.Release(loaded);
  } catch (const dreeve::ContentError&) {
  }
  // The released instance goes at the end of the frame.
  engine.Tick(1.f / 60);
  return 0;
}
