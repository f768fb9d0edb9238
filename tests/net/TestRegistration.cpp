#include "tests/support/TestRegistration.h"

void dreeve::test::RegisterForTests() {
  // The network library registers no content types.
}
