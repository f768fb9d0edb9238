// The input script parser: the input is the text of a script.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/dreeve/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)dreeve::app::InputScript::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzzed.json");
  } catch (const dreeve::app::InputScriptError&) {
  }
  return 0;
}
