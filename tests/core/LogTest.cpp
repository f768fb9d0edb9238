// The log from several threads at once (every line reaches every capture whole, and captures may
// come and go while other threads write), and lines too long to write whole.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace dreeve {
namespace {

TEST(LogTest, LinesFromManyThreadsReachEveryCaptureWhole) {
  Log::SetConsoleEnabled(false);
  constexpr int kThreads = 6, kLines = 400;
  LogCapture capture;
  std::atomic<bool> writing{true};
  // A reader that reads and a short-lived capture that comes and goes meanwhile.
  std::thread reader([&] {
    while (writing) {
      (void)capture.Count(LogLevel::Info, "worker");
      const std::vector<LogEntry> tail = capture.EntriesFrom(capture.Entries().size() / 2);
      for (const LogEntry& entry : tail) ASSERT_FALSE(entry.message.empty());
      LogCapture passing;
    }
  });
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < kLines; ++i)
        Log::Write(i % 2 == 0 ? LogLevel::Info : LogLevel::Error,
                   "worker " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  for (std::thread& writer : writers) writer.join();
  writing = false;
  reader.join();

  EXPECT_EQ(capture.Entries().size(), static_cast<std::size_t>(kThreads * kLines));
  EXPECT_EQ(capture.Count(LogLevel::Error, "worker"), kThreads * kLines / 2);
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(capture.Count(LogLevel::Info, "worker " + std::to_string(t) + " line "), kLines / 2);
  EXPECT_TRUE(capture.EntriesFrom(kThreads * kLines).empty());
  capture.Clear();
  EXPECT_TRUE(capture.Entries().empty());
}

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

  const std::vector<LogEntry> entries = log.Entries();  // a copy: the capture may grow meanwhile
  ASSERT_EQ(entries.size(), 3u);
  const std::string& cut = entries[0].message;
  EXPECT_LE(cut.size(), Log::kMaxMessageBytes);
  EXPECT_TRUE(cut.starts_with("[Equipment] Saved tool xxx")) << cut.substr(0, 40);
  EXPECT_TRUE(cut.ends_with("xxx is not in the balance; skipped"));
  EXPECT_NE(cut.find(" bytes left out "), std::string::npos);
  const std::string& accented = entries[1].message;
  EXPECT_LE(accented.size(), Log::kMaxMessageBytes);
  for (std::size_t i = 0; i + 1 < accented.size(); ++i) {
    if (accented[i] == '\xC3') {
      EXPECT_EQ(accented[i + 1], '\xA9') << "a character split at " << i;
    }
  }
  EXPECT_TRUE(accented.ends_with("\xC3\xA9"));
  EXPECT_EQ(entries[2].message, std::string(Log::kMaxMessageBytes, 'y')) << "a line at the limit is whole";
}

}  // namespace
}  // namespace dreeve
