#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/content/Json.h"

namespace dreeve::test {

/// The JSON of a fixture file under tests/fixtures/anim.
inline Json ReadAnimFixture(const std::string& name) {
  std::ifstream in(std::string(DREEVE_SOURCE_DIR) + "/tests/fixtures/anim/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

}  // namespace dreeve::test
