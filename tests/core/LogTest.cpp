#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace dreeve {
namespace {

// A line quoting a text of a file (a tool id of 200 MB in a save) is cut in its middle: it keeps
// the tag, the start of what it quotes and its end, and never splits a character.
TEST(LogTest, ALongMessageKeepsItsStartAndEndWithinTheLimit) {
  Log::SetConsoleEnabled(false);
  LogCapture log;
  const std::string huge(20u << 20, 'x');
  Log::Warning("[Equipment] Saved tool " + huge + " is not in the balance; skipped");
  std::string accents;
  while (accents.size() < 3 * Log::kMaxMessageBytes) accents += "\xC3\xA9";  // é
  Log::Error(accents);
  Log::Info(std::string(Log::kMaxMessageBytes, 'y'));

  ASSERT_EQ(log.Entries().size(), 3u);
  const std::string& cut = log.Entries()[0].message;
  EXPECT_LE(cut.size(), Log::kMaxMessageBytes);
  EXPECT_TRUE(cut.starts_with("[Equipment] Saved tool xxx")) << cut.substr(0, 40);
  EXPECT_TRUE(cut.ends_with("xxx is not in the balance; skipped"));
  EXPECT_NE(cut.find(" bytes left out "), std::string::npos);
  const std::string& accented = log.Entries()[1].message;
  EXPECT_LE(accented.size(), Log::kMaxMessageBytes);
  for (std::size_t i = 0; i + 1 < accented.size(); ++i) {
    if (accented[i] == '\xC3') {
      EXPECT_EQ(accented[i + 1], '\xA9') << "a character split at " << i;
    }
  }
  EXPECT_TRUE(accented.ends_with("\xC3\xA9"));
  EXPECT_EQ(log.Entries()[2].message, std::string(Log::kMaxMessageBytes, 'y')) << "a line at the limit is whole";
}

}  // namespace
}  // namespace dreeve
