// The log from several threads at once: every line reaches every capture whole, and captures may
// come and go while other threads write.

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

}  // namespace
}  // namespace dreeve
