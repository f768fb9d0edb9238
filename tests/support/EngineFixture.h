#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace dreeve::test {

/// A fresh engine per test, stepped with exact frame times. The real clock is a fake the test
/// moves (it starts at 0 and only moves when the test says so or `Step` advances it).
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    engine = std::make_unique<Engine>();
    engine->SetRealClock([this] { return realTime; });
  }
  void TearDown() override { engine.reset(); }

  /// Runs `frames` frames of `dt` seconds; the fake real clock moves by `dt` each frame.
  void Step(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      realTime += dt;
      engine->Tick(dt);
    }
  }

  std::unique_ptr<Engine> engine;
  double realTime = 0;
};

}  // namespace dreeve::test
