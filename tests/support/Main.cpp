// The main of every test program: its registration call, then the tests.
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/TestRegistration.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  dreeve::test::RegisterForTests();
  return RUN_ALL_TESTS();
}
