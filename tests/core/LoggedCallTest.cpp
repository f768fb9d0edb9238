/*
 * Pins down how LoggedCall ends a throwing call: the exception stops there, a failure becomes one
 * Error entry of the form "text: reason", and a cancellation leaves no entry. A LogCapture made
 * before the call collects what was written. The context test needs the engine fixture because it
 * passes real objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LoggedCall.h"
#include "engine/core/OperationCanceledException.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

// Does not derive from std::exception, so there is no what() to quote and the log gets a fixed
// phrase instead.
struct NotAStandardException {};

TEST(LoggedCall, EveryThrowEndsInsideTheCallAndOnlyFailuresAreLogged) {
  struct Case {
    const char* what;
    std::function<void()> body;
    const char* logged;  // null: nothing at all is logged
  };
  const Case cases[] = {
      {"a standard exception", [] { throw std::runtime_error("boom"); }, "Step failed: boom"},
      {"a non-standard exception", [] { throw NotAStandardException{}; },
       "Step failed: an exception of an unknown type"},
      // Called-off work is not a failure: a hook, listener or callback that ends with a
      // cancellation stops there and nothing is reported.
      {"a cancellation", [] { throw OperationCanceledException{}; }, nullptr},
      {"no throw", [] {}, nullptr},
  };
  // Silences the console only; captures still receive the lines.
  Log::SetConsoleEnabled(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case keeps the entries of one case out of the count of the next.
    LogCapture capture;
    LoggedCall(c.body, "Step failed");  // a throw that got out would fail the test here
    if (c.logged == nullptr) {
      EXPECT_TRUE(capture.Entries().empty());
    } else {
      ASSERT_EQ(capture.Entries().size(), 1u);
      EXPECT_EQ(capture.Entries()[0].level, LogLevel::Error);
      EXPECT_EQ(capture.Entries()[0].message, c.logged);
    }
  }
}

TEST(LoggedCall, AComposedFailureTextIsOnlyMadeWhenTheCallFails) {
  Log::SetConsoleEnabled(false);
  LogCapture capture;
  int made = 0;
  // Passed as a callable in place of a ready string; the counter shows that a successful call
  // never asks for the text and a failing one asks once.
  const auto text = [&made] {
    ++made;
    return std::string("[Tween] update callback failed");
  };
  LoggedCall([] {}, text);
  EXPECT_EQ(made, 0);
  LoggedCall([] { throw std::runtime_error("bad ease"); }, text);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(capture.Count(LogLevel::Error, "[Tween] update callback failed: bad ease"), 1);
}

class LoggedCallTest : public EngineTest {};

TEST_F(LoggedCallTest, TheContextNamesTheEntryUnlessTheCallDestroyedIt) {
  LogCapture capture;
  GameObject* kept = GameObject::Create("Kept");
  GameObject* doomed = GameObject::Create("Doomed");
  LoggedCall([] { throw std::runtime_error("first"); }, "Hook", kept);
  LoggedCall(
      [doomed] {
        // Destroys the context object before the throw, so the pointer handed to LoggedCall is
        // stale by the time the failure is logged.
        DestroyImmediate(doomed);
        throw std::runtime_error("second");
      },
      "Hook", doomed);
  ASSERT_EQ(capture.Entries().size(), 2u);
  EXPECT_EQ(capture.Entries()[0].context, "Kept");
  EXPECT_EQ(capture.Entries()[1].message, "Hook: second");
  EXPECT_EQ(capture.Entries()[1].context, "");  // gone: not read
}

}  // namespace
}  // namespace dreeve::test
