#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/core/UtcClock.h"
#include "engine/tasks/CompletionSource.h"
#include "game/analytics/AnalyticModuleComponent.h"
#include "game/analytics/EventParameters.h"
#include "game/analytics/IPlayerProfile.h"
#include "tests/support/EngineFixture.h"

namespace AnalyticsTest {

/// A module that records what reaches it. Content type "RecordingModule" with the authored
/// "SendCustomEvents" of every module; tests set the rest in code.
class RecordingModule : public TolvarGames::Analytics::AnalyticModuleComponent {
 public:
  struct Received {
    std::string eventName;
    std::shared_ptr<TolvarGames::Analytics::EventParameters> parameters;
  };

  dreeve::Task<> Initialize(TolvarGames::Analytics::IPlayerProfile& playerProfile) override;
  void SendCustomEvent(const std::string& eventName,
                       std::shared_ptr<TolvarGames::Analytics::EventParameters> parameters) override;

  /// Shared journal of "<object name> init" / "<object name> <event>" lines, in call order.
  std::vector<std::string>* journal = nullptr;
  /// When set, initialisation waits for it.
  std::shared_ptr<dreeve::CompletionSource<>> gate;
  bool failInitialization = false;
  std::vector<Received> received;
  const TolvarGames::Analytics::IPlayerProfile* profileSeen = nullptr;
};

/// A profile in memory.
class FakeProfile : public TolvarGames::Analytics::IPlayerProfile {
 public:
  const std::string& UserId() const override { return userId; }
  int SessionIndex() const override { return sessionIndex; }
  std::int64_t RegisterDate() const override { return registerDate; }
  void StartNewSession() override { ++sessionIndex; }
  void DeleteAllData() override {}

  std::string userId = "user-1";
  int sessionIndex = 0;
  std::int64_t registerDate = 0;
};

/// An engine, a temporary folder (content and data) and a fake UTC clock the test moves.
class AnalyticsFixture : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    folder = std::filesystem::temp_directory_path() / ("dreeve_analytics_" + std::to_string(::getpid()) + "_" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    engine->Info().persistentDataPath = (folder / "data").string();
    dreeve::UtcClock::SetSourceForTests([this] { return nowMicroseconds; });
  }
  void TearDown() override {
    dreeve::UtcClock::SetSourceForTests({});
    EngineTest::TearDown();
    std::filesystem::remove_all(folder);
  }
  void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path DataFolder() const { return folder / "data"; }
  std::filesystem::path ProfileFile() const { return DataFolder() / "PlayerProfile.json"; }

  /// Opens a catalog with one template "Analytics": an aggregator whose modules are the children
  /// named in `modules` (each a RecordingModule with the given SendCustomEvents flag).
  void AnalyticsTemplate(const std::vector<std::pair<std::string, bool>>& modules) {
    std::string refs, children;
    for (std::size_t i = 0; i < modules.size(); ++i) {
      const auto& [name, send] = modules[i];
      if (i > 0) refs += ", ", children += ", ";
      refs += R"({"ref": ")" + name + R"(#RecordingModule"})";
      children += R"({"name": ")" + name + R"(", "components": [{"type": "RecordingModule", "SendCustomEvents": )" +
                  (send ? "true" : "false") + "}]}";
    }
    Write(folder / "content" / "catalog.json",
          R"({"entries": [{"key": "Analytics", "kind": "template", "file": "Analytics.json"}]})");
    Write(folder / "content" / "Analytics.json",
          R"({"name": "Analytics", "components": [{"type": "AnalyticAggregator", "debugEnabled": true,
              "analyticModules": [)" +
              refs + R"(]}], "children": [)" + children + "]}");
    dreeve::ContentCatalog::Current().Open(folder / "content");
  }

  std::filesystem::path folder;
  std::int64_t nowMicroseconds = 1'700'000'000'000'000;
};

}  // namespace AnalyticsTest
