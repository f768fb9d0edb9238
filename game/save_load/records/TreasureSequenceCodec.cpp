// The save form of a level's treasure sequence: how far the story and the tutorial have got.

#include "game/save_load/RecordCodec.h"
#include "game/save_load/records/TreasureSequenceServiceData.h"

namespace SaveLoad::Codec {

namespace {

// Each part that has no progress is written as null, not left out, so the file always shows both
// members.
void WriteTreasure(const TreasureSequenceServiceData& r, Json& o) {
  if (r.StoryData) {
    Json s = Json::object();
    Put(s, "TreasureIndex", r.StoryData->TreasureIndex);
    Put(o, "StoryData", std::move(s));
  } else {
    Put(o, "StoryData", nullptr);
  }
  if (r.TutorialData) {
    Json s = Json::object();
    Put(s, "TreasureSequenceIndex", r.TutorialData->TreasureSequenceIndex);
    Put(s, "TreasureIndex", r.TutorialData->TreasureIndex);
    Put(o, "TutorialData", std::move(s));
  } else {
    Put(o, "TutorialData", nullptr);
  }
  Put(o, "Id", r.Id());
  Put(o, "SceneName", r.SceneName());
}

// Collects everything in locals and builds the record at the end, because the id and scene name
// can be set only through its constructor and the members may come in any order.
std::shared_ptr<TreasureSequenceServiceData> ReadTreasure(const SaveValue& o, const SavePath& p, const RecordReader&) {
  std::string id, sceneName;
  std::optional<StoryTreasureSequenceData> story;
  std::optional<TutorialTreasureSequencesData> tutorial;
  EachMember(o, p, [&](std::string_view k, const SaveValue& v, const SavePath& m) {
    if (Is(k, "Id")) {
      id = ReadText(v, m);
    } else if (Is(k, "SceneName")) {
      sceneName = ReadText(v, m);
    } else if (Is(k, "StoryData")) {
      story.reset();
      // Leaves only this callback; the remaining members are still read. The reset before it makes
      // null mean none even after an earlier value.
      if (v.IsNull()) return;
      // Starts at index 0, so an object lacking TreasureIndex reads as story progress at 0, which
      // differs from no story progress.
      StoryTreasureSequenceData s;
      EachPlainMember(v, m, [&](std::string_view sk, const SaveValue& sv) {
        if (Is(sk, "TreasureIndex")) s.TreasureIndex = ReadInt(sv, m.Member(sk));
      });
      story = s;
    } else if (Is(k, "TutorialData")) {
      tutorial.reset();
      if (v.IsNull()) return;
      TutorialTreasureSequencesData s;
      // TreasureIndex also occurs in the story object. The nested walk keeps the two apart, and
      // m.Member(sk) gives each its own full path.
      EachPlainMember(v, m, [&](std::string_view sk, const SaveValue& sv) {
        if (Is(sk, "TreasureSequenceIndex"))
          s.TreasureSequenceIndex = ReadInt(sv, m.Member(sk));
        else if (Is(sk, "TreasureIndex"))
          s.TreasureIndex = ReadInt(sv, m.Member(sk));
      });
      tutorial = s;
    }
  });
  auto r = std::make_shared<TreasureSequenceServiceData>(std::move(id), std::move(sceneName));
  r->StoryData = story;
  r->TutorialData = tutorial;
  return r;
}

}  // namespace

void AddTreasureSequenceRecords(RecordTypes& types) {
  types.Record<TreasureSequenceServiceData, &WriteTreasure, &ReadTreasure>(GameTag("TreasureSequenceServiceData"));
}

}  // namespace SaveLoad::Codec
