// The audio service on real content files, real sources and the stepped clock: construction and
// the mixer volumes, the source pool, one-shots, loops held by key and by owner, music, and the
// end of the service while sounds still play.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/audio/AudioService.h"
#include "game/audio/PlayOneShotSound.h"
#include "game/audio/SoundContainer.h"
#include "tests/audio/AudioTestSupport.h"

namespace Audio::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class AudioServiceTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    content.Clip("Clip_Half", 0.5);
    content.Clip("Clip_Long", 2.0);
    content.Clip("Clip_A", 1.0);
    content.Clip("Clip_B", 1.5);
    content.Container("Click", {"Clip_Half"}, R"("delay": 0)");
    content.Container("Cooling", {"Clip_Half"}, R"("delay": 0.1)");
    content.Container("Hum", {"Clip_Long"}, R"("delay": 0)");
    content.Container("Theme", {"Clip_A", "Clip_B"}, R"("randomize": false, "delay": 0)");
    content.Container("Stutter", {"Clip_Half"}, R"("delay": 1)");
    content.Container("Silent", {});
    content.Container("Broken", {"Clip_Half", "Clip_Missing"});
    content.Asset("NotASound", R"({"type": "AudioClip", "length": 1})");
  }
  void Open(bool standardMixer = true) {
    if (standardMixer) content.StandardMixer();
    OpenContent();
  }

  /// The latest recorded play.
  const dreeve::AudioPlay& Last() {
    const dreeve::AudioPlay* play = System().LastPlay();
    EXPECT_NE(play, nullptr);
    static const dreeve::AudioPlay none;
    return play != nullptr ? *play : none;
  }
  std::size_t Free() { return Service().SourcePool().FreeCount(); }
  float Volume(std::string_view parameter) {
    float value = 1234.f;
    EXPECT_TRUE(Service().MixerProvider().Mixer()->GetFloat(parameter, value));
    return value;
  }
};

TEST_F(AudioServiceTest, ConstructionMakesTheKeptRootThePoolAndTheMusicSource) {
  Open();
  AudioService& service = Service();
  dreeve::GameObject* root = service.Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), "AudioService");
  EXPECT_EQ(root->scene(), &engine->DontDestroyOnLoadScene());
  dreeve::GameObject* pool = service.SourcePool().PoolObject();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Name(), "AudioSourcesPool");
  EXPECT_EQ(pool->Parent(), root);
  const auto sources = pool->GetComponents<dreeve::AudioSource>();
  ASSERT_EQ(sources.size(), 3u);
  for (auto* source : sources) EXPECT_FALSE(source->playOnAwake);
  EXPECT_EQ(service.MusicSource(), sources[0]);
  ASSERT_NE(service.MusicSource()->outputAudioMixerGroup.Get(), nullptr);
  EXPECT_EQ(service.MusicSource()->outputAudioMixerGroup->path(), "Master/Music");
  EXPECT_EQ(service.SourcePool().Size(), 3u);
  EXPECT_EQ(Free(), 2u);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error), 0);
}

struct PreferenceCase {
  std::optional<int> music, sound;  ///< the stored values; none: the key is absent
  float musicVolume, soundVolume;
};

TEST_F(AudioServiceTest, EachPairOfPreferencesSetsTheGroupVolumesOnce) {
  const std::vector<PreferenceCase> cases = {
      {std::nullopt, std::nullopt, -80.f, -80.f},  // a fresh installation is silent
      {1, std::nullopt, 0.f, -80.f},
      {std::nullopt, 1, -80.f, 0.f},
      {1, 1, 0.f, 0.f},
      {0, 1, -80.f, 0.f},
      {2, -1, 0.f, -80.f},  // above 0 is on, anything else off
  };
  for (const PreferenceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "MusicEnable " << (c.music ? std::to_string(*c.music) : "absent")
                                    << ", SoundEnable " << (c.sound ? std::to_string(*c.sound) : "absent"));
    container.reset();
    dreeve::Preferences::DeleteAll();
    if (c.music) dreeve::Preferences::SetInt("MusicEnable", *c.music);
    if (c.sound) dreeve::Preferences::SetInt("SoundEnable", *c.sound);
    ContentFolder folder;
    folder.Clip("Clip_Half", 0.5);
    folder.Container("Click", {"Clip_Half"}, R"("delay": 0)");
    folder.StandardMixer();
    folder.Open(Catalog());
    EXPECT_FLOAT_EQ(Volume("MusicVolume"), c.musicVolume);
    EXPECT_FLOAT_EQ(Volume("SoundVolume"), c.soundVolume);
    // Plays happen at any volume, and are recorded with it.
    Service().PlaySoundOneShot("Click");
    EXPECT_EQ(Last().group, "Sounds");
    EXPECT_FLOAT_EQ(Last().groupVolume, c.soundVolume);
    // Read once: a later change of the preference changes nothing.
    dreeve::Preferences::SetInt("SoundEnable", c.soundVolume == 0.f ? 0 : 1);
    Service().PlaySoundOneShot("Click");
    EXPECT_FLOAT_EQ(Last().groupVolume, c.soundVolume);
    Step(kFrame, 8);
  }
}

TEST_F(AudioServiceTest, AOneShotIsRecordedAndItsSourceComesBackTheFrameItEnds) {
  Open();
  Step(kFrame, 2);
  Service().PlaySoundOneShot("Click");
  const dreeve::AudioPlay play = Last();
  EXPECT_EQ(play.clip, "Clip_Half");
  EXPECT_DOUBLE_EQ(play.time, 0.25);
  EXPECT_FLOAT_EQ(play.volume, 1.f);
  EXPECT_FLOAT_EQ(play.pitch, 1.f);
  EXPECT_EQ(play.group, "Sounds");
  EXPECT_FLOAT_EQ(play.groupVolume, -80.f);
  EXPECT_FALSE(play.loop);
  EXPECT_EQ(Free(), 1u);
  EXPECT_EQ(Service().PlayingOneShotCount(), 1u);
  Step(kFrame, 3);
  EXPECT_EQ(Free(), 1u) << "still playing";
  Step(kFrame);
  EXPECT_EQ(Free(), 2u) << "0.5 s on: back in the pool";
  EXPECT_EQ(Service().PlayingOneShotCount(), 0u);
  // The source that comes back goes to the end of the queue: the next play takes the other one.
  Service().PlaySoundOneShot("Click");
  EXPECT_NE(System().LastPlay()->source, play.source);
  EXPECT_EQ(Service().PlaysPerKey().at("Click").plays, 2);
}

TEST_F(AudioServiceTest, ThreeOneShotsInOneFrameGrowThePoolByThree) {
  Open();
  Service().PlaySoundOneShot("Click");
  Service().PlaySoundOneShot("Click");
  EXPECT_EQ(Service().SourcePool().Size(), 3u);
  EXPECT_EQ(Free(), 0u);
  Service().PlaySoundOneShot("Click");
  EXPECT_EQ(Service().SourcePool().Size(), 6u);
  EXPECT_EQ(Free(), 2u);
  EXPECT_EQ(Service().SourcePool().PoolObject()->GetComponents<dreeve::AudioSource>().size(), 6u);
  std::set<std::uint32_t> sources;
  for (const auto& play : System().Plays()) sources.insert(play.source.index);
  EXPECT_EQ(sources.size(), 3u) << "three different sources";
  Step(kFrame, 4);
  EXPECT_EQ(Free(), 5u) << "all back but the music source";
}

TEST_F(AudioServiceTest, RequestsThatGiveNoClipTakeNoSource) {
  Open();
  Service().PlaySoundOneShot("Cooling");
  const std::uint64_t plays = System().PlayCount();
  Service().PlaySoundOneShot("Cooling");  // cooling down
  Service().PlaySoundOneShot("Silent");   // no clips
  Service().PlaySoundOneShot("");         // no key
  Service().PlaySoundOneShot(nullptr);
  Service().PlaySoundLooped("Cooling");
  EXPECT_EQ(System().PlayCount(), plays);
  EXPECT_EQ(Free(), 1u);
  EXPECT_EQ(Service().HeldLoopCount(), 0u);
  EXPECT_EQ(log.Entries().size(), 0u) << "all quiet";
}

TEST_F(AudioServiceTest, AnUnknownKeyIsCachedAsEmptyWithOneWarningNamingIt) {
  Open();
  for (int i = 0; i < 3; ++i) {
    Service().PlaySoundOneShot("NoSuchSound");
    Service().PlaySoundLooped("NoSuchSound");
  }
  EXPECT_EQ(log.Count(dreeve::LogLevel::Warning), 1);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Warning, "\"NoSuchSound\""), 1);
  // An asset of another type, and a container that cannot load, are named errors, once each.
  for (int i = 0; i < 2; ++i) {
    Service().PlaySoundOneShot("NotASound");
    Service().PlaySoundOneShot("Broken");
  }
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "\"NotASound\""), 1);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "\"Broken\""), 1);
  EXPECT_TRUE(log.Contains("Broken.json: audioClips[1]"));
  EXPECT_EQ(System().PlayCount(), 0u);
}

TEST_F(AudioServiceTest, AnEmptyGroupNameKeepsTheRoutingTheSourceHadLast) {
  Open();
  // The pool holds two free sources, first and second, both fresh.
  Service().PlaySoundOneShot("Click", "");
  EXPECT_EQ(Last().group, "") << "a fresh source has no group";
  const dreeve::ObjectId first = Last().source;
  Service().PlaySoundOneShot("Click", "Music");
  EXPECT_EQ(Last().group, "Music");
  Step(kFrame, 4);  // both back: first, then second
  Service().PlaySoundOneShot("Click", "Sounds");
  EXPECT_EQ(Last().source, first);
  Step(kFrame, 4);  // second, then first
  Service().PlaySoundOneShot("Click", "");
  EXPECT_NE(Last().source, first);
  EXPECT_EQ(Last().group, "Music");
  Service().PlaySoundOneShot("Click", "");
  EXPECT_EQ(Last().source, first);
  EXPECT_EQ(Last().group, "Sounds");
  Service().PlaySoundOneShot("Click", "NoSuchGroup");
  EXPECT_EQ(Last().group, "") << "a group that is not found: no routing";
}

TEST_F(AudioServiceTest, ALoopHeldUnderAKeyStopsWithItAndStoppingAnUnheldKeyDoesNothing) {
  Open();
  Service().StopPlayedLoopedSound("Hum");  // nothing held
  Service().PlaySoundLooped("Hum");
  EXPECT_TRUE(Last().loop);
  EXPECT_EQ(Last().group, "Sounds");
  Step(kFrame, 40);
  EXPECT_EQ(System().LiveLoopCount(), 1u) << "a loop plays on past its clip";
  Service().StopPlayedLoopedSound("Hum");
  EXPECT_EQ(System().LiveLoopCount(), 0u);
  EXPECT_EQ(Service().HeldLoopCount(), 0u);
  EXPECT_EQ(Free(), 2u);
  Service().StopPlayedLoopedSound("Hum");
  EXPECT_EQ(Free(), 2u);
}

TEST_F(AudioServiceTest, TwoHundredLoopsUnderOneKeyAllStopAndAllComeBack) {
  Open();
  std::vector<dreeve::ObjectId> started;
  for (int i = 0; i < 200; ++i) {
    Service().PlaySoundLooped("Hum");
    started.push_back(Last().source);
  }
  const std::size_t size = Service().SourcePool().Size();
  EXPECT_EQ(System().LiveLoopCount(), 200u);
  EXPECT_EQ(Service().HeldLoopCount(), 200u);
  Step(kFrame, 4);
  // Each stop ends the newest loop still held.
  for (int i = 199; i >= 0; --i) {
    Service().StopPlayedLoopedSound("Hum");
    auto* stopped = dynamic_cast<dreeve::AudioSource*>(dreeve::Object::Find(started[static_cast<std::size_t>(i)]));
    ASSERT_NE(stopped, nullptr);
    EXPECT_FALSE(stopped->isPlaying()) << "stop " << 200 - i;
    if (i > 0) {
      auto* older = dynamic_cast<dreeve::AudioSource*>(dreeve::Object::Find(started[static_cast<std::size_t>(i - 1)]));
      EXPECT_TRUE(older->isPlaying());
    }
  }
  EXPECT_EQ(System().LiveLoopCount(), 0u);
  EXPECT_EQ(Service().HeldLoopCount(), 0u);
  EXPECT_EQ(Free(), size - 1) << "every source but the music source is free";
  // The pool does not grow for the next 200.
  for (int i = 0; i < 200; ++i) Service().PlaySoundLooped("Hum");
  EXPECT_EQ(Service().SourcePool().Size(), size);
}

/// An owner as the enemies hold their loops: a component (their brain).
class Brain final : public dreeve::Component {};

TEST_F(AudioServiceTest, LoopsHeldByOwnersStopOnlyForTheirOwner) {
  Open();
  Brain* wolf = dreeve::GameObject::Create("Wolf")->AddComponent<Brain>();
  dreeve::GameObject* bear = dreeve::GameObject::Create("Bear");
  Service().PlaySoundLooped("Hum", *wolf);
  const dreeve::ObjectId wolfSource = Last().source;
  Service().PlaySoundLooped("Hum", *bear);
  const dreeve::ObjectId bearSource = Last().source;
  Service().PlaySoundLooped("Hum");
  const dreeve::ObjectId keySource = Last().source;
  const auto playing = [](dreeve::ObjectId id) {
    auto* source = dynamic_cast<dreeve::AudioSource*>(dreeve::Object::Find(id));
    return source != nullptr && source->isPlaying();
  };

  // The key's own stop leaves the owners' loops alone, and an owner's stop the key's.
  Service().StopPlayedLoopedSound("Hum", *bear);
  EXPECT_TRUE(playing(wolfSource));
  EXPECT_FALSE(playing(bearSource));
  EXPECT_TRUE(playing(keySource));
  Service().StopPlayedLoopedSound("Hum", *bear);  // nothing left for the bear
  Service().StopPlayedLoopedSound("Hum");
  EXPECT_TRUE(playing(wolfSource));
  EXPECT_FALSE(playing(keySource));
  Service().StopPlayedLoopedSound("Hum");
  EXPECT_TRUE(playing(wolfSource));
  Service().StopPlayedLoopedSound("Other", *wolf);
  EXPECT_TRUE(playing(wolfSource));

  // An owner that goes without stopping its loop: the loop stops and its source comes back at
  // the next frame.
  const std::size_t free = Free();
  dreeve::Destroy(wolf->gameObject());
  Step(kFrame);  // destroyed at the end of this frame
  EXPECT_TRUE(playing(wolfSource));
  Step(kFrame);
  EXPECT_FALSE(playing(wolfSource));
  EXPECT_EQ(Free(), free + 1);
  EXPECT_EQ(Service().HeldLoopCount(), 0u);
}

TEST_F(AudioServiceTest, PlayOneShotSoundPlaysItsContainerOnceItIsInjected) {
  Open();
  auto* sound = dreeve::GameObject::Create("Sound")->AddComponent<PlayOneShotSound>();
  sound->soundContainer = Catalog().LoadAsset<SoundContainer>("Click");
  sound->PlayOneShot();
  EXPECT_EQ(System().PlayCount(), 0u) << "not injected yet";
  Service();  // builds the container
  container->Inject(*sound);
  sound->PlayOneShot();
  ASSERT_EQ(System().PlayCount(), 1u);
  EXPECT_EQ(Last().clip, "Clip_Half");
  EXPECT_EQ(Last().group, "Sounds");
  EXPECT_EQ(Service().PlaysPerKey().at("Click").plays, 1);
  sound->soundContainer = nullptr;
  sound->PlayOneShot();
  EXPECT_EQ(System().PlayCount(), 1u);
}

TEST_F(AudioServiceTest, MusicPlaysItsContainerAsAnEndlessPlaylist) {
  Open();
  Service().PlayMusic("Theme");
  EXPECT_EQ(Last().source, Service().MusicSource()->Id());
  EXPECT_EQ(Last().group, "Music");
  Step(kFrame, 64);  // 8 s: A (1 s) from 0, B (1.5 s) from 1, A from 2.5, B from 3.5, A from 5, ...
  std::vector<std::string> tracks;
  std::vector<double> starts;
  for (const auto& play : System().Plays()) {
    tracks.push_back(play.clip);
    starts.push_back(play.time);
  }
  EXPECT_THAT(tracks, ElementsAre("Clip_A", "Clip_B", "Clip_A", "Clip_B", "Clip_A", "Clip_B", "Clip_A"));
  EXPECT_THAT(starts, ElementsAre(0.0, 1.0, 2.5, 3.5, 5.0, 6.0, 7.5));
  EXPECT_EQ(Service().PlaysPerKey().at("Theme").plays, 7);
  // The music source is never given back, nor handed to a sound.
  EXPECT_EQ(Free(), 2u);

  // A second playlist replaces the first instead of taking turns with it.
  Service().PlayMusic("Hum");
  EXPECT_EQ(Last().clip, "Clip_Long");
  Step(kFrame, 32);
  for (const auto& play : System().Plays()) {
    if (play.time >= 8.0) {
      EXPECT_EQ(play.clip, "Clip_Long");
    }
  }
  EXPECT_TRUE(Service().MusicSource()->isPlaying());

  // A clip refused within the playlist ends it: here the cooldown outlasts the track.
  Service().PlayMusic("Stutter");
  const std::uint64_t plays = System().PlayCount();
  Step(kFrame, 16);
  EXPECT_EQ(System().PlayCount(), plays);
  EXPECT_FALSE(Service().MusicSource()->isPlaying());
}

TEST_F(AudioServiceTest, DisposingWhileSoundsPlayEndsTheServicesRoutinesAndItsObjects) {
  Open();
  dreeve::GameObject* owner = dreeve::GameObject::Create("Owner");
  Service().PlayMusic("Theme");
  Service().PlaySoundOneShot("Click");
  Service().PlaySoundOneShot("Hum");
  Service().PlaySoundLooped("Hum");
  Service().PlaySoundLooped("Hum", *owner);
  Step(kFrame);
  const dreeve::Ref<dreeve::GameObject> root(Service().Root());
  const std::uint64_t plays = System().PlayCount();
  container.reset();  // disposes and deletes the service mid-sound
  Step(kFrame);
  EXPECT_FALSE(root) << "the root went with the pool and every source";
  EXPECT_TRUE(System().Sources().empty());
  dreeve::Destroy(owner);
  Step(kFrame, 40);  // the music's next track, the one-shots' end, the owner's end: nothing runs
  EXPECT_EQ(System().PlayCount(), plays);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error), 0);
}

TEST_F(AudioServiceTest, AMixerWithoutAGroupOrAParameterKeepsTheAuthoredVolume) {
  content.Asset("AudioMixer", R"({"type": "AudioMixer",
      "groups": [{"path": "Master"}, {"path": "Master/Music", "volume": -6}, {"path": "Master/Effects", "volume": -3}],
      "exposedParameters": [{"name": "SoundVolume", "group": "Master/Effects"}]})");
  Open(false);
  AudioService& service = Service();
  // No group "Sounds": an error naming it. No parameter "MusicVolume": a warning, and "Music"
  // keeps its authored -6 dB.
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "no group \"Sounds\""), 1);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Warning, "\"MusicVolume\""), 1);
  float effects = 0.f;
  ASSERT_TRUE(service.MixerProvider().Mixer()->GetFloat("SoundVolume", effects));
  EXPECT_FLOAT_EQ(effects, -3.f) << "not set: its group was never found";

  // Sounds play unrouted; music plays at the authored volume, which the record shows.
  service.PlaySoundOneShot("Click");
  EXPECT_EQ(Last().group, "");
  service.PlayMusic("Theme");
  EXPECT_EQ(Last().group, "Music");
  EXPECT_FLOAT_EQ(Last().groupVolume, -6.f);
}

TEST_F(AudioServiceTest, AMissingMixerFailsTheServiceAndLeavesNothing) {
  Open(false);
  EXPECT_THROW(Service(), std::exception);
  Step(kFrame);
  EXPECT_EQ(dreeve::GameObject::Find("AudioService"), nullptr);
}

}  // namespace
}  // namespace Audio::test
