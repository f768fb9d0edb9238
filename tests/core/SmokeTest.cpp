/*
 * Creates one object, checks its name and runs a 0.25 s step.
 */
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
TEST_F(EngineTest, Smoke) {
  auto* go = GameObject::Create("A");
  EXPECT_EQ(go->Name(), "A");
  Step(0.25f);
}
}  // namespace dreeve::test
