#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentCatalog.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/ContainerBuilder.h"
#include "game/audio/AudioDatabase.h"
#include "game/audio/AudioService.h"
#include "game/audio/PreferencesAudioSettings.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace Audio::test {

/// A content folder written file by file into a temporary folder, then opened as the catalog.
class ContentFolder {
 public:
  /// Any asset file, under `key`.
  void Asset(const std::string& key, const std::string& json) {
    const std::string file = key + ".json";
    std::ofstream(folder / file) << json;
    entries.push_back("{\"key\": \"" + key + "\", \"kind\": \"asset\", \"file\": \"" + file + "\"}");
  }
  void Clip(const std::string& key, double length) {
    Asset(key, "{\"type\": \"AudioClip\", \"length\": " + std::to_string(length) + "}");
  }
  /// A sound container with these clips (an empty name is an empty slot) and further fields.
  void Container(const std::string& key, std::initializer_list<std::string> clips, const std::string& fields = "") {
    std::string list;
    for (const std::string& clip : clips) {
      if (!list.empty()) list += ", ";
      list += clip.empty() ? "null" : "{\"asset\": \"" + clip + "\"}";
    }
    Asset(key, "{\"type\": \"SoundContainer\", \"audioClips\": [" + list + "]" + (fields.empty() ? "" : ", ") + fields +
                   "}");
  }
  /// "AudioMixer" with the groups Master, Master/Music and Master/Sounds and both exposed volumes.
  void StandardMixer() {
    Asset("AudioMixer", R"({"type": "AudioMixer",
      "groups": [{"path": "Master"}, {"path": "Master/Music"}, {"path": "Master/Sounds"}],
      "exposedParameters": [{"name": "MusicVolume", "group": "Master/Music"},
                            {"name": "SoundVolume", "group": "Master/Sounds"}]})");
  }
  void Open(dreeve::ContentCatalog& catalog) {
    std::string text = "{\"entries\": [";
    for (std::size_t i = 0; i < entries.size(); ++i) text += (i == 0 ? "" : ", ") + entries[i];
    std::ofstream(folder / "catalog.json") << text << "]}";
    catalog.Open(folder.Path());
  }

  dreeve::test::TempFolder folder{"dreeve-audio-content"};
  std::vector<std::string> entries;
};

/// An engine with a stepped clock and fake real clock, a preferences folder of its own, and the
/// audio rows of the global scope in a container of their own.
class AudioTest : public dreeve::test::EngineTest {
 protected:
  static constexpr float kFrame = 0.125f;

  void SetUp() override {
    EngineTest::SetUp();
    engine->Info().persistentDataPath = data.Path().string();
  }
  void TearDown() override {
    container.reset();
    EngineTest::TearDown();
  }

  /// The catalog of `content`, opened.
  dreeve::ContentCatalog& Catalog() { return engine->System<dreeve::ContentCatalog>(); }
  void OpenContent() { content.Open(Catalog()); }

  /// Builds the container with the audio database, the settings and the service, as the global
  /// scope registers them, and resolves the service.
  AudioService& Service() {
    if (!container) {
      dreeve::ContainerBuilder builder;
      builder.Register<AudioDatabase>().As<IAudioDatabase>();
      builder.Register<PreferencesAudioSettings>().As<IAudioSettings>();
      builder.Register<AudioService, IAudioDatabase&, IAudioSettings&>().As<IAudioService>();
      container = builder.Build();
    }
    return dynamic_cast<AudioService&>(container->Resolve<IAudioService>());
  }

  dreeve::AudioSystem& System() { return engine->System<dreeve::AudioSystem>(); }

  ContentFolder content;
  dreeve::test::TempFolder data{"dreeve-audio-data"};
  std::unique_ptr<dreeve::Container> container;
  dreeve::LogCapture log;
};

}  // namespace Audio::test
