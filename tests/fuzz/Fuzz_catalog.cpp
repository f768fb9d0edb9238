// The catalog reader: the input is "catalog.json" of a copy of the bundled content, whose files
// its entries may name.

#include <cstddef>
#include <cstdint>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "tests/fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dreeve::fuzz::FuzzContent& content = dreeve::fuzz::FuzzContent::WithBundledContent();
  content.Write("catalog.json", data, size);
  dreeve::Engine engine;
  try {
    dreeve::ContentCatalog& catalog = content.Open(engine);
    (void)catalog.FirstScene();
    for (const dreeve::CatalogEntry& entry : catalog.Entries())
      for (const std::string& label : entry.labels) (void)catalog.EntriesWithLabel(label);
  } catch (const dreeve::ContentError&) {
  }
  return 0;
}
