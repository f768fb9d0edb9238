// The save form of a level's chest spawner: every chest with its place and drop.

#include "game/save_load/RecordCodec.h"
#include "game/save_load/records/ChestSpawnerData.h"

namespace SaveLoad::Codec {

namespace {

void WriteChestSpawner(const ChestSpawnerData& r, Json& o) {
  Json chests = Json::array();
  for (const auto& c : r.Chests()) {
    Json e = NewObject(5);
    Put(e, "PrefabKey", c.PrefabKey);
    Put(e, "DropCollectionId", TextOrNull(c.DropCollectionId));
    Put(e, "Position", VectorValue(c.Position));
    Put(e, "Rotation", VectorValue(c.Rotation));
    Put(e, "Id", c.Id);
    chests.push_back(std::move(e));
  }
  Put(o, "Chests", std::move(chests));
  Put(o, "Id", r.Id());
  Put(o, "SceneName", r.SceneName());
}

ChestData ReadChest(const SaveValue& v, const SavePath& p, const RecordReader& rd) {
  ChestData c;
  EachPlainMember(v, p, [&](std::string_view k, const SaveValue& m) {
    const SavePath mp = p.Member(k);
    if (Is(k, "PrefabKey"))
      c.PrefabKey = ReadText(m, mp);
    else if (Is(k, "DropCollectionId"))
      c.DropCollectionId = ReadOptText(m, mp);
    else if (Is(k, "Position"))
      c.Position = rd.Vector(m, mp);
    else if (Is(k, "Rotation"))
      c.Rotation = rd.Vector(m, mp);
    else if (Is(k, "Id"))
      c.Id = ReadText(m, mp);
  });
  return c;
}

std::shared_ptr<ChestSpawnerData> ReadChestSpawner(const SaveValue& o, const SavePath& p, const RecordReader& rd) {
  std::string sceneName;
  std::vector<ChestData> chests;
  EachMember(o, p, [&](std::string_view k, const SaveValue& v, const SavePath& m) {
    if (Is(k, "SceneName")) {
      sceneName = ReadText(v, m);
    } else if (Is(k, "Chests")) {
      chests.clear();
      chests.reserve(ReadArray(v, m).Count());
      v.ForEachElement([&](std::size_t i, const SaveValue& e) { chests.push_back(ReadChest(e, m.At(i), rd)); });
    }
  });
  return std::make_shared<ChestSpawnerData>(std::move(sceneName), std::move(chests));
}

}  // namespace

void AddChestSpawnerRecords(RecordTypes& types) {
  types.Record<ChestSpawnerData, &WriteChestSpawner, &ReadChestSpawner>(GameTag("ChestSpawnerData"));
}

}  // namespace SaveLoad::Codec
