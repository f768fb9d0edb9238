#include "tests/support/TestRegistration.h"

void dreeve::test::RegisterForTests() {
  // The layering check reads files only.
}
