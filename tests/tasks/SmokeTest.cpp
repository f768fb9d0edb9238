/*
 * Checks that a routine waits one frame, then hands its result back: 3 goes in, 6 comes out.
 */
#include "engine/tasks/Scheduler.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {
Task<int> Twice(int v) {
  co_await NextFrame();
  co_return v * 2;
}
}  // namespace
TEST_F(EngineTest, TaskSmoke) {
  auto t = Twice(3);
  EXPECT_FALSE(t.IsCompleted());
  Step(0.25f);
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.GetResult(), 6);
}
}  // namespace dreeve::test
