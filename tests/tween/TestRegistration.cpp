#include "tests/support/TestRegistration.h"

void dreeve::test::RegisterForTests() {
  // Tweens register no content types.
}
