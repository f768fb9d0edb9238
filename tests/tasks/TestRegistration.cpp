#include "tests/support/TestRegistration.h"

void dreeve::test::RegisterForTests() {
  // Routines register no content types.
}
