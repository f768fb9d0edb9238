// Audio sources on the stepped clock: how long a play lasts, loops and one-shots, and the record
// of every play the audio system keeps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

// Plays sources on a clock stepped by hand and checks them through the source's own isPlaying()
// and through the audio system's record of plays and lists of live sources and loops. MakeSource
// gives a source that waits to be told to play, and FramesPlaying steps the engine until it falls
// silent. The step is a power of two, so frame times add up without rounding and can be compared
// exactly: two frames are 0.25 s, three are 0.375 s.
constexpr float kFrame = 0.125f;

class AudioSourceTest : public EngineTest {
 protected:
  AudioSource* MakeSource(const std::string& name = "Speaker") {
    AudioSource* source = GameObject::Create(name)->AddComponent<AudioSource>();
    source->playOnAwake = false;
    return source;
  }
  /// Frames of `kFrame` the source keeps playing (at most `limit`).
  int FramesPlaying(const AudioSource& source, int limit = 100) {
    int frames = 0;
    // Checked before each step, so a silent source gives 0. The limit ends the wait for a loop,
    // which would otherwise never finish; a result equal to it can mean the source is still
    // playing.
    while (frames < limit && source.isPlaying()) {
      Step(kFrame);
      ++frames;
    }
    return frames;
  }
  AudioSystem& System() { return engine->System<AudioSystem>(); }

  // One second long, so a play at pitch 1 takes 8 frames.
  AudioClip second{1.f};
};

struct LengthCase {
  float length, pitch, timeScale;
  int frames;  ///< frames of 0.125 s until it stops
};

TEST_F(AudioSourceTest, APlayLastsTheClipsLengthOverItsPitchInUnscaledTime) {
  // The count is length / |pitch| / 0.125, rounded up: 0.3 s is 2.4 frames, so it stops in the
  // third. Were the time scale of 4 applied, that clip would end in the first frame.
  const std::vector<LengthCase> cases = {
      {1.f, 1.f, 1.f, 8},    // one second
      {1.f, 2.f, 1.f, 4},    // twice as fast
      {1.f, 0.5f, 1.f, 16},  // half as fast
      {1.f, -1.f, 1.f, 8},   // backwards, as long
      {1.f, 1.f, 0.f, 8},    // game time stands still: the sound does not
      {0.3f, 1.f, 4.f, 3},   // ends within the third frame
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " pitch " << c.pitch << " time scale " << c.timeScale);
    Time::SetTimeScale(c.timeScale);
    AudioClip clip(c.length);
    AudioSource* source = MakeSource();
    source->clip = &clip;
    source->pitch = c.pitch;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(FramesPlaying(*source), c.frames);
    // The clip lives only for this pass of the loop, so the source pointing to it is removed at
    // once and not at the end of a later frame.
    DestroyImmediate(source->gameObject());
  }
  // The time scale is global state, so it is put back to normal after the cases.
  Time::SetTimeScale(1.f);
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStoppedAndOneShotsOverlapAnything) {
  AudioSource* source = MakeSource();
  source->clip = &second;
  source->loop = true;
  source->Play();
  Step(kFrame, 40);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.f, 1e-4);  // five seconds: the loop has wrapped five times
  source->Stop();
  EXPECT_FALSE(source->isPlaying());

  // One-shots keep the source playing until the last of them ends; `clip` and `loop` stay as set.
  AudioClip shortClip(0.25f), longClip(0.5f);
  source->PlayOneShot(&longClip);
  Step(kFrame);
  source->PlayOneShot(&shortClip);
  // The long one-shot started a frame earlier and has 3 of its 4 frames left; the short one needs
  // 2. The later end counts, not the later start.
  EXPECT_EQ(FramesPlaying(*source), 3);
  EXPECT_EQ(source->clip.Get(), &second);
  EXPECT_TRUE(source->loop);

  // Stop ends one-shots too.
  source->PlayOneShot(&longClip);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ASourceThatIsNotLivePlaysNothingAndStopsWhenItGoes) {
  LogCapture log;
  AudioSource* source = MakeSource();
  source->clip = &second;
  source->SetEnabled(false);
  source->Play();
  source->PlayOneShot(&second);
  EXPECT_FALSE(source->isPlaying());
  // Play and PlayOneShot warn once each, and neither refused call reaches the record.
  EXPECT_EQ(log.Count(LogLevel::Warning, "not active and enabled"), 2);
  EXPECT_EQ(System().PlayCount(), 0u);

  source->SetEnabled(true);
  source->loop = true;
  source->Play();
  ASSERT_EQ(System().LiveLoopCount(), 1u);
  // Deactivating the object ends the loop at once, with no frame in between.
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(System().LiveLoopCount(), 0u);

  source->gameObject()->SetActive(true);
  source->Play();
  // The handle turns false once the source is destroyed, where the raw pointer would dangle.
  // Destroy takes effect during the frame, hence the step before the checks.
  const Ref<AudioSource> handle(source);
  Destroy(source->gameObject());
  Step(kFrame);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(System().LiveSources().empty());
  EXPECT_TRUE(System().Sources().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysTheClipWhenTheSourceBecomesLive) {
  GameObject* speaker = GameObject::Create("Speaker");
  // Inactive while the clip is set, so the source first becomes live with its clip in place.
  // playOnAwake is left at its default, which the play below shows to be on.
  speaker->SetActive(false);
  auto* source = speaker->AddComponent<AudioSource>();
  source->clip = &second;
  EXPECT_FALSE(source->isPlaying());
  speaker->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(System().PlayCount(), 1u);
}

TEST_F(AudioSourceTest, EveryPlayIsRecordedWithItsSourceClipVolumesAndGroup) {
  AudioMixer mixer;
  mixer.AddGroup("Master", -6.f);
  AudioMixerGroup& sounds = mixer.AddGroup("Master/Sounds", -10.f);
  AudioSource* routed = MakeSource("Routed");
  AudioSource* plain = MakeSource("Plain");
  routed->outputAudioMixerGroup = &sounds;
  routed->volume = 0.5f;
  routed->pitch = 1.25f;
  routed->clip = &second;
  routed->loop = true;

  Step(kFrame, 2);
  routed->Play();
  Step(kFrame);
  // Recorded at 0.5 * 0.5 = 0.25, and not as a loop, although the source's own loop flag is on.
  routed->PlayOneShot(&second, 0.5f);
  plain->PlayOneShot(&second);

  const std::vector<AudioPlay> plays = System().Plays();
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_DOUBLE_EQ(plays[0].time, 0.25);
  EXPECT_EQ(plays[0].frame, 2);
  EXPECT_EQ(plays[0].source, routed->Id());
  EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(plays[0].pitch, 1.25f);
  EXPECT_EQ(plays[0].group, "Sounds");
  EXPECT_FLOAT_EQ(plays[0].groupVolume, -16.f);  // the group's and its parent's
  EXPECT_TRUE(plays[0].loop);
  EXPECT_DOUBLE_EQ(plays[1].time, 0.375);
  EXPECT_FLOAT_EQ(plays[1].volume, 0.25f);  // the one-shot's scale on the source's volume
  EXPECT_FALSE(plays[1].loop);
  EXPECT_EQ(plays[2].source, plain->Id());
  EXPECT_EQ(plays[2].group, "");
  EXPECT_FLOAT_EQ(plays[2].groupVolume, 0.f);
  // Three plays, but only the one made by Play with loop set counts here.
  EXPECT_EQ(System().LoopPlayCount(), 1u);
  EXPECT_THAT(System().LiveLoops(), testing::ElementsAre(routed));
  EXPECT_EQ(System().LiveSources().size(), 2u);

  // A changed volume shows in the plays after the change.
  mixer.ExposeParameter("SoundVolume", "Master/Sounds");
  ASSERT_TRUE(mixer.SetFloat("SoundVolume", -80.f));
  routed->PlayOneShot(&second);
  // SetFloat replaces the group's own -10 dB, and the parent's -6 is still added: -80 - 6 = -86.
  EXPECT_FLOAT_EQ(System().LastPlay()->groupVolume, -86.f);
}

TEST_F(AudioSourceTest, TheRecordKeepsTheLatestPlaysAndCountsThemAll) {
  System().SetRecordCapacity(4);
  AudioSource* source = MakeSource();
  std::vector<std::unique_ptr<AudioClip>> clips;
  for (int i = 0; i < 10; ++i) {
    // Held by pointer so that each clip keeps its address while the vector grows.
    clips.push_back(std::make_unique<AudioClip>(0.5f));
    // The volume marks each play with its number, so the check below can tell which plays were
    // kept.
    source->volume = static_cast<float>(i) / 10.f;
    source->PlayOneShot(clips.back().get());
  }
  EXPECT_EQ(System().PlayCount(), 10u);
  const std::vector<AudioPlay> plays = System().Plays();
  ASSERT_EQ(plays.size(), 4u);
  // Of plays 0 to 9 the last four remain, oldest first, with volumes 0.6, 0.7, 0.8 and 0.9.
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(plays[static_cast<std::size_t>(i)].volume, (6.f + i) / 10.f);
  EXPECT_FLOAT_EQ(System().LastPlay()->volume, 0.9f);
}

}  // namespace
}  // namespace dreeve::test
