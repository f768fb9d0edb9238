#include "tests/support/TestRegistration.h"

void dreeve::test::RegisterForTests() {
  // The core registers no content types.
}
