// The save form of the player's records: the backpack and the equipment.

#include <algorithm>

#include "game/save_load/RecordCodec.h"
#include "game/save_load/records/BackpackStateData.h"
#include "game/save_load/records/PlayerEquipmentStateData.h"

namespace SaveLoad::Codec {

namespace {

using Script::SaveLoad::StateObjectsData::BackpackStateData;

// The member names put here must match those ReadBackpack tests for, apart from Id, which is
// written but not read back.
void WriteBackpack(const BackpackStateData& r, Json& o) {
  Put(o, "Level", r.Level);
  Put(o, "Content", StacksValue(r.Content));
  Put(o, "Id", r.Id());
}

// Starts from a default record, so a member absent from the file keeps its default and an
// unrecognised one is passed over.
std::shared_ptr<BackpackStateData> ReadBackpack(const SaveValue& o, const SavePath& p, const RecordReader& rd) {
  auto r = std::make_shared<BackpackStateData>();
  EachMember(o, p, [&](std::string_view k, const SaveValue& v, const SavePath& m) {
    if (Is(k, "Level"))
      r->Level = ReadInt(v, m);
    else if (Is(k, "Content"))
      r->Content = rd.Stacks(v, m);
  });
  return r;
}

// None and an empty set stay apart in the file: the first is written as null, the second as an
// empty array.
void WriteEquipment(const PlayerEquipmentStateData& r, Json& o) {
  if (r.Tools) {
    Json a = Json::array();
    for (const auto& t : *r.Tools) a.push_back(t);
    Put(o, "Tools", std::move(a));
  } else {
    Put(o, "Tools", nullptr);
  }
  Put(o, "Id", r.Id());
}

std::shared_ptr<PlayerEquipmentStateData> ReadEquipment(const SaveValue& o, const SavePath& p, const RecordReader&) {
  auto r = std::make_shared<PlayerEquipmentStateData>();
  EachMember(o, p, [&](std::string_view k, const SaveValue& v, const SavePath& m) {
    if (!Is(k, "Tools")) return;
    if (v.IsNull()) {
      r->Tools.reset();
      return;
    }
    // Built aside and stored whole after the loop, so an array without elements still gives a set
    // with no ids, not none.
    std::vector<std::string> tools;
    ReadArray(v, m).ForEachElement([&](std::size_t i, const SaveValue& e) {
      auto t = ReadText(e, m.At(i));
      // Upholds the no-repeat rule for files that break it: "a", "b", "a" reads as a, b, in order
      // of first appearance.
      if (std::find(tools.begin(), tools.end(), t) == tools.end()) tools.push_back(std::move(t));  // a set
    });
    r->Tools = std::move(tools);
  });
  return r;
}

}  // namespace

void AddPlayerRecords(RecordTypes& types) {
  types.Record<BackpackStateData, &WriteBackpack, &ReadBackpack>(
      GameTag("Script.SaveLoad.StateObjectsData.BackpackStateData"));
  types.Record<PlayerEquipmentStateData, &WriteEquipment, &ReadEquipment>(GameTag("PlayerEquipmentStateData"));
}

}  // namespace SaveLoad::Codec
