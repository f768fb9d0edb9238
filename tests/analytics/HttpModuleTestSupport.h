#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/net/HttpClient.h"
#include "engine/sdk/LocalAttributionSdk.h"
#include "engine/sdk/LocalSocialSdk.h"
#include "game/analytics/AnalyticAggregator.h"
#include "game/analytics/LocalAdvertisingIdClient.h"
#include "game/analytics/PlatformAdId.h"
#include "tests/analytics/AnalyticsTestSupport.h"
#include "tests/support/loopback/LoopbackServer.h"

namespace AnalyticsTest {

/// Sees what is handed to the real client, in hand-off order, and passes it on.
class HandOffRecorder : public dreeve::IHttpClient {
 public:
  explicit HandOffRecorder(dreeve::IHttpClient& inner) : inner(inner) {}
  void Post(dreeve::HttpRequest request, dreeve::HttpCompletion completion) override {
    {
      std::lock_guard lock(mutex);
      bodies.push_back(request.body);
      urls.push_back(request.url);
    }
    inner.Post(std::move(request), std::move(completion));
  }
  std::vector<std::string> Bodies() {
    std::lock_guard lock(mutex);
    return bodies;
  }
  std::vector<std::string> Urls() {
    std::lock_guard lock(mutex);
    return urls;
  }

 private:
  dreeve::IHttpClient& inner;
  std::mutex mutex;
  std::vector<std::string> bodies, urls;
};

/// An engine, a temporary content and data folder, a real HTTP client with short timeouts, the
/// platform's advertising id and the two SDK stand-ins, injected into an analytics template the
/// test writes.
class ModulesFixture : public AnalyticsFixture {
 protected:
  void SetUp() override {
    AnalyticsFixture::SetUp();
    dreeve::Log::SetConsoleEnabled(false);
    engine->Info().isDebugBuild = false;
  }
  void TearDown() override {
    container.reset();
    client.Shutdown();  // joins the worker before the engine goes
    AnalyticsFixture::TearDown();
  }

  /// Writes the template "Analytics": an aggregator over `moduleRefs` (reference texts) with the
  /// `components` (JSON of further components on the root) and `children` (JSON objects).
  /// Each call writes a template of its own ("Analytics1.json", ...), which `Make` instantiates.
  void WriteTemplate(const std::string& moduleRefs, const std::string& components, const std::string& children = "") {
    templateKey = "Analytics" + std::to_string(++templateCount);
    Write(folder / "content" / "catalog.json", R"({"entries": [{"key": ")" + templateKey +
                                                   R"(", "kind": "template", "file": ")" + templateKey +
                                                   R"(.json"}]})");
    Write(folder / "content" / (templateKey + ".json"),
          R"({"name": "Analytics", "components": [{"type": "AnalyticAggregator", "analyticModules": [)" + moduleRefs +
              "]}" + (components.empty() ? "" : ", " + components) + R"(], "children": [)" + children + "]}");
    dreeve::ContentCatalog::Current().Open(folder / "content");
  }

  /// Instantiates the template and injects its whole hierarchy, as the global scope does.
  TolvarGames::Analytics::AnalyticAggregator& Make() {
    root = dreeve::ContentCatalog::Current().Instantiate(templateKey);
    dreeve::ContainerBuilder builder;
    builder.RegisterInstance<TolvarGames::Analytics::IAdIdProvider>(adIdProvider);
    builder.RegisterInstance<dreeve::IHttpClient>(recorder);
    builder.RegisterInstance<dreeve::IAttributionSdk>(attributionSdk);
    builder.RegisterInstance<dreeve::ISocialSdk>(socialSdk);
    container = builder.Build();
    container->InjectGameObject(*root);
    return *root->GetComponent<TolvarGames::Analytics::AnalyticAggregator>();
  }

  void InitializeNow(TolvarGames::Analytics::AnalyticAggregator& aggregator) {
    auto task = aggregator.Initialize(profile);
    ASSERT_TRUE(task.IsCompleted()) << "no module may hold the initialisation";
    task.GetResult();
  }

  template <class T>
  T* Find() const {
    return root->GetComponentInChildren<T>(true);
  }

  dreeve::HttpClient client{
      dreeve::HttpClientSettings{std::chrono::milliseconds(1000), std::chrono::milliseconds(400)}};
  HandOffRecorder recorder{client};
  TolvarGames::Analytics::LocalAdvertisingIdClient advertisingIdClient;
  TolvarGames::Analytics::PlatformAdId adIdProvider{advertisingIdClient};
  dreeve::LocalAttributionSdk attributionSdk;
  dreeve::LocalSocialSdk socialSdk;
  std::unique_ptr<dreeve::Container> container;
  dreeve::GameObject* root = nullptr;
  FakeProfile profile;
  std::string templateKey;
  int templateCount = 0;
};

}  // namespace AnalyticsTest
