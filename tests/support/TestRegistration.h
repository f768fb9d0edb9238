#pragma once

namespace dreeve::test {

/// The test program's one registration call: every test folder defines it in its
/// "TestRegistration.cpp", registering the libraries its tests use (and its own test types) on the
/// program-wide registries. The shared main runs it once, before the first test.
void RegisterForTests();

}  // namespace dreeve::test
