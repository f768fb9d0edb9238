#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ContentCatalog.h"
#include "engine/core/Component.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/IInjectable.h"
#include "game/audio/IAudioService.h"
#include "game/foundation/commands/CommandWithPayloadAsset.h"
#include "game/foundation/injection/InjectableFactory.h"
#include "game/foundation/pools/IPooledObject.h"
#include "game/foundation/ui/UIPopup.h"
#include "game/foundation/ui/UIScreen.h"
#include "tests/support/EngineFixture.h"

namespace Foundation::test {

/// What the test services and components write down, in order.
struct Journal {
  std::vector<std::string> lines;
  // Counts whole-line matches, not substrings: with the lines "A", "AB", "A", `Count("A")` is 2.
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line ? 1 : 0;
    return n;
  }
};

/// Records every sound played.
class RecordingAudio final : public ::Audio::IAudioService {
 public:
  // The prefix tells the kinds of call apart in one list: "music:", "loop:" and "stop:", with
  // one-shots written bare.
  void PlayMusic(const std::string& id) override { played.push_back("music:" + id); }
  void PlaySoundOneShot(const std::string& id) override { played.push_back(id); }
  // The group follows an "@", so the id "click" in the group "ui" is recorded as "click@ui".
  void PlaySoundOneShot(const std::string& id, const std::string& group) override {
    played.push_back(id + "@" + group);
  }
  void PlaySoundLooped(const std::string& id) override { played.push_back("loop:" + id); }
  // The group is dropped here, unlike for one-shots, so a looped sound reads the same with or
  // without one.
  void PlaySoundLooped(const std::string& id, const std::string&) override { played.push_back("loop:" + id); }
  void StopPlayedLoopedSound(const std::string& id) override { played.push_back("stop:" + id); }
  // A null container is accepted and recorded as "(none)", so a test can check for a call made
  // without a sound.
  void PlaySoundOneShot(::Audio::ISoundContainer* container) override {
    played.push_back(container != nullptr ? container->Key() : "(none)");
  }
  void PlaySoundOneShot(::Audio::ISoundContainer* container, const std::string& group) override {
    played.push_back((container != nullptr ? container->Key() : "(none)") + "@" + group);
  }
  // The object is ignored: the record is the same as for the overload that takes just the id.
  void PlaySoundLooped(const std::string& id, const dreeve::Object&) override { played.push_back("loop:" + id); }
  void StopPlayedLoopedSound(const std::string& id, const dreeve::Object&) override { played.push_back("stop:" + id); }
  std::vector<std::string> played;
};

/// An injectable component that writes "<label>.Construct" when injected.
class TestInjectable : public dreeve::Component, public TolvarGames::Utils::IInjectable {
 public:
  void Construct(Journal& journal);
  std::string label;
  // Raised once per injection, so a value above 1 shows that the same instance was injected twice.
  int constructs = 0;
};

/// Has an injection method but is not `IInjectable`.
class TestConstructedOnly : public dreeve::Component {
 public:
  void Construct(Journal& journal);
};

/// A factory service for components whose injection instantiates through it.
class TestFactory final : public InjectableFactory {
 public:
  using InjectableFactory::InjectableFactory;
};

/// Instantiates "Twig" through the same factory from its injection method.
class TestNestingInjectable : public dreeve::Component, public TolvarGames::Utils::IInjectable {
 public:
  // Asks for `TestFactory` by its concrete class, so a container that injects this component must
  // have that class registered.
  void Construct(Journal& journal, TestFactory& factory);
};

class TestCounter : public dreeve::Component {
 public:
  void Add() { ++count; }
  int count = 0;
};

class TestPooled : public dreeve::Component, public Foundation::IPooledObject {
 public:
  void OnReleaseToPool() override { ++released; }
  // Counts the calls to `OnReleaseToPool`; nothing here resets it when the object is used again.
  int released = 0;
};

class TestRecord : public dreeve::Asset {
 public:
  int value = 0;
};

struct SpawnPayload {
  int times = 1;
};

/// A command asset with an authored field.
class TestSpawnCommand : public TolvarGames::Command::Assets::CommandWithPayloadAsset<SpawnPayload> {
 public:
  void Construct(Journal& journal);
  void Execute(SpawnPayload payload) override;
  int amount = 1;
  int constructs = 0;
  // The sum of `times` over the calls, not the number of calls: payloads of 1 and 3 leave 4.
  int executed = 0;
  // Null until `Construct` has run; not owned.
  Journal* journal = nullptr;
};

// Adds no members. It gives tests a second run-time type whose registered base is
// `TestSpawnCommand`.
class TestDerivedSpawnCommand : public TestSpawnCommand {};

class TestScreenA : public Foundation::UIScreen {
 public:
  // The same text as the name the class is registered under; the two must be changed together.
  static constexpr std::string_view CLASS_NAME = "TestScreenA";
  // Makes the inherited runner readable from a test, which can then check what the screen was
  // given.
  TolvarGames::Command::Interfaces::ICommandRunner* Runner() const { return commandRunner; }
};
class TestScreenB : public Foundation::UIScreen {
 public:
  static constexpr std::string_view CLASS_NAME = "TestScreenB";
};
class TestPopupP : public Foundation::UIPopup {
 public:
  static constexpr std::string_view CLASS_NAME = "TestPopupP";
};
class TestPopupQ : public Foundation::UIPopup {
 public:
  static constexpr std::string_view CLASS_NAME = "TestPopupQ";
};
/// Its template ("TestScreenWithoutView") lacks the view component.
class TestScreenWithoutView : public Foundation::UIScreen {
 public:
  static constexpr std::string_view CLASS_NAME = "TestScreenWithoutView";
};

/// An engine with the content catalog open on the foundation fixtures.
class FoundationTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override;
  /// Opens the fixture folder `name` ("content" or "broken").
  void Open(const std::string& name);

  // Borrowed from the engine, and null until `SetUp` has run.
  dreeve::ContentCatalog* catalog = nullptr;
};

}  // namespace Foundation::test
