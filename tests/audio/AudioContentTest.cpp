// The audio content types read from real files: clips, the mixer and sound containers, with the
// errors that name the file and the field.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "game/audio/SoundContainer.h"
#include "tests/audio/AudioTestSupport.h"

namespace Audio::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Checks audio content from two sides. Two tests write JSON assets into a content folder, open it
// on the catalog and load by key, so the values and errors come from parsing real files: one reads
// the fields back, the other goes through LoadError, which turns a thrown ContentError into its
// text. The lookup of mixer groups needs no files and runs on a mixer built in code.
class AudioContentTest : public AudioTest {
 protected:
  /// The content error of loading `key`, or "" when it loads.
  std::string LoadError(const std::string& key) {
    // Only a ContentError is turned into text. Another exception type leaves the helper and fails
    // the test, so it cannot pass for a content error.
    try {
      Catalog().LoadAsset(key);
    } catch (const dreeve::ContentError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(AudioContentTest, ClipsContainersAndTheMixerReadTheirFields) {
  content.Clip("Click", 0.25);
  content.Container("Clicks", {"Click", ""},
                    R"("randomize": false, "delay": 0.5, "pitchMin": 0.9, "pitchMax": 1.1, "volumeMin": 0.2)");
  content.Container("Defaults", {});
  content.StandardMixer();
  OpenContent();

  auto* clicks = Catalog().LoadAsset<SoundContainer>("Clicks");
  EXPECT_EQ(clicks->Key(), "Clicks");
  EXPECT_FALSE(clicks->Randomize());
  EXPECT_FLOAT_EQ(clicks->Delay(), 0.5f);
  ASSERT_EQ(clicks->AudioClips().size(), 2u);
  EXPECT_FLOAT_EQ(clicks->AudioClips()[0]->length(), 0.25f);
  // An entry without a clip keeps its place as a null reference instead of being dropped, so the
  // list still has two entries.
  EXPECT_EQ(clicks->AudioClips()[1].Get(), nullptr);
  EXPECT_FLOAT_EQ(clicks->pitchMin, 0.9f);
  // The file gives volumeMin but no volumeMax, so this 1 is the default.
  EXPECT_FLOAT_EQ(clicks->volumeMax, 1.f);

  auto* defaults = Catalog().LoadAsset<SoundContainer>("Defaults");
  EXPECT_TRUE(defaults->Randomize());
  EXPECT_FLOAT_EQ(defaults->Delay(), 0.1f);
  EXPECT_TRUE(defaults->AudioClips().empty());
  // The file gives no pitch or volume range, and both calls return exactly 1: an unconfigured
  // container leaves its clips unaltered.
  EXPECT_FLOAT_EQ(defaults->Pitch(), 1.f);
  EXPECT_FLOAT_EQ(defaults->Volume(), 1.f);

  auto* mixer = Catalog().LoadAsset<dreeve::AudioMixer>("AudioMixer");
  ASSERT_EQ(mixer->groups().size(), 3u);
  EXPECT_EQ(mixer->groups()[2]->path(), "Master/Sounds");
  EXPECT_EQ(mixer->groups()[2]->name(), "Sounds");
  // The parent comes from the path: "Master/Sounds" is linked to the very group object made for
  // "Master".
  EXPECT_EQ(mixer->groups()[2]->parent(), mixer->groups()[0].get());
  EXPECT_EQ(&mixer->groups()[2]->audioMixer(), mixer);
  // Starts at 1 so that the 0 checked below must have been written by GetFloat.
  float volume = 1.f;
  ASSERT_TRUE(mixer->GetFloat("SoundVolume", volume));
  EXPECT_FLOAT_EQ(volume, 0.f);
}

struct BadFileCase {
  std::string name;
  std::string json;   ///< the file "Bad" (a clip "Click" exists)
  // Matched as a substring, so a case may give just the field's name.
  std::string error;  ///< what the error says after "Bad.json: "
};

TEST_F(AudioContentTest, BadAudioContentIsAContentErrorNamingTheFileAndField) {
  // Indexes in the errors count from 0, and groups are read in order: of two groups "Master" the
  // second is blamed, as groups[1], and "Master/Sounds" listed alone fails because "Master" is not
  // known yet.
  const std::vector<BadFileCase> cases = {
      {"clip without a length", R"({"type": "AudioClip"})", "missing field 'length'"},
      {"clip of no length", R"({"type": "AudioClip", "length": 0})", "length: expected a length in seconds above 0"},
      {"clip of text", R"({"type": "AudioClip", "length": "long"})", "length: expected a number"},
      {"container naming a missing clip", R"({"type": "SoundContainer", "audioClips": [{"asset": "Nope"}]})",
       "audioClips[0]"},
      {"container naming a container", R"({"type": "SoundContainer", "audioClips": [{"asset": "Other"}]})",
       "audioClips[0]: asset 'Other' is a SoundContainer"},
      {"volume out of range", R"({"type": "SoundContainer", "volumeMax": 2})", "volumeMax"},
      {"negative delay", R"({"type": "SoundContainer", "delay": -1})", "delay"},
      {"group before its parent", R"({"type": "AudioMixer", "groups": [{"path": "Master/Sounds"}]})",
       "groups[0].path: its parent group \"Master\" must be listed before it"},
      {"group twice", R"({"type": "AudioMixer", "groups": [{"path": "Master"}, {"path": "Master"}]})",
       "groups[1].path: a second group"},
      {"group path with an empty part", R"({"type": "AudioMixer", "groups": [{"path": "Master/"}]})", "groups[0].path"},
      {"group volume out of range", R"({"type": "AudioMixer", "groups": [{"path": "Master", "volume": -100}]})",
       "groups[0].volume"},
      {"parameter of no group", R"({"type": "AudioMixer", "exposedParameters": [{"name": "V", "group": "Music"}]})",
       "exposedParameters[0].group: no group has the path \"Music\""},
      {"parameter twice",
       R"({"type": "AudioMixer", "groups": [{"path": "M"}],
           "exposedParameters": [{"name": "V", "group": "M"}, {"name": "V", "group": "M"}]})",
       "exposedParameters[1].name: a second parameter"},
      {"unknown mixer field", R"({"type": "AudioMixer", "busses": []})", "busses"},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens its own folder on the fixture's one catalog, so the key "Bad" stands for a
    // new file each time.
    ContentFolder folder;
    folder.Clip("Click", 0.5);
    // Present so that the container naming "Other" fails on the asset's type, not on a missing
    // asset.
    folder.Container("Other", {"Click"});
    folder.Asset("Bad", c.json);
    folder.Open(Catalog());
    const std::string error = LoadError("Bad");
    EXPECT_THAT(error, HasSubstr("Bad.json: "));
    EXPECT_THAT(error, HasSubstr(c.error));
  }
}

TEST(AudioMixerTest, GroupsAreFoundByWholePartsOfTheirPathsInOrder) {
  dreeve::AudioMixer mixer;
  mixer.AddGroup("Master");
  mixer.AddGroup("Master/Music");
  mixer.AddGroup("Master/Music/Stingers");
  mixer.AddGroup("Master/Sounds");
  mixer.AddGroup("Master/SoundsExtra");
  const auto paths = [&](std::string_view sub) {
    std::vector<std::string> found;
    for (auto* g : mixer.FindMatchingGroups(sub)) found.push_back(g->path());
    return found;
  };
  // A match may sit anywhere in the path, so groups below "Music" are found too, in the order they
  // were added.
  EXPECT_THAT(paths("Music"), ElementsAre("Master/Music", "Master/Music/Stingers"));
  // "SoundsExtra" begins with the same letters but is another part, so it stays out.
  EXPECT_THAT(paths("Sounds"), ElementsAre("Master/Sounds"));
  EXPECT_THAT(paths("Master/Sounds"), ElementsAre("Master/Sounds"));
  EXPECT_THAT(paths("Music/Stingers"), ElementsAre("Master/Music/Stingers"));
  EXPECT_THAT(paths("Sound"), ElementsAre());
  EXPECT_THAT(paths(""), ElementsAre());
  // "Master" is a part of all five paths; the single lookup gives the first match, here the root.
  EXPECT_EQ(mixer.FindMatchingGroup("Master")->path(), "Master");
  EXPECT_EQ(mixer.FindMatchingGroup("Voices"), nullptr);

  // The parent "Voices" was never added. Built in code, a bad path or a duplicate is an
  // invalid_argument, not a ContentError.
  EXPECT_THROW(mixer.AddGroup("Voices/Lines"), std::invalid_argument);
  EXPECT_THROW(mixer.AddGroup("Master"), std::invalid_argument);
  EXPECT_THROW(mixer.ExposeParameter("V", "Music"), std::invalid_argument);  // a whole path is needed
  // Setting a parameter that was never exposed is reported by the result and does not throw.
  EXPECT_FALSE(mixer.SetFloat("MusicVolume", -80.f));
}

}  // namespace
}  // namespace Audio::test
