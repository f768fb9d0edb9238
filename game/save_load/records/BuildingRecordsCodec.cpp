// The save form of the buildings' records: foundations under construction and production.

#include "game/save_load/RecordCodec.h"
#include "game/save_load/records/BuildingFoundationStateData.h"
#include "game/save_load/records/ProductionBuildingStateData.h"

namespace SaveLoad::Codec {

namespace {

void WriteFoundation(const BuildingFoundationStateData& r, Json& o) {
  Put(o, "BuildingStageLevel", r.BuildingStageLevel);
  Put(o, "Materials", CollectionValue(r.Materials.get()));
  Put(o, "Id", r.Id());
  Put(o, "SceneName", r.SceneName());
}

std::shared_ptr<BuildingFoundationStateData> ReadFoundation(const SaveValue& o, const SavePath& p,
                                                            const RecordReader& rd) {
  std::string id, sceneName;
  int level = 0;
  std::shared_ptr<MaterialStackCollection> materials;
  EachMember(o, p, [&](std::string_view k, const SaveValue& v, const SavePath& m) {
    if (Is(k, "BuildingStageLevel"))
      level = ReadInt(v, m);
    else if (Is(k, "Materials"))
      materials = rd.Collection(v, m);
    else if (Is(k, "Id"))
      id = ReadText(v, m);
    else if (Is(k, "SceneName"))
      sceneName = ReadText(v, m);
  });
  return std::make_shared<BuildingFoundationStateData>(std::move(id), std::move(sceneName), level,
                                                       std::move(materials));
}

void WriteProduction(const ProductionBuildingStateData& r, Json& o) {
  Put(o, "InputMaterialsAmount", r.InputMaterialsAmount);
  Put(o, "LastProductionCycleStartTime", r.LastProductionCycleStartTime.ToIsoString());
  Put(o, "IsProductionInProgress", r.IsProductionInProgress);
  Put(o, "OutputMaterialsAmount", r.OutputMaterialsAmount);
  Put(o, "Id", r.Id());
  Put(o, "SceneName", r.SceneName());
}

std::shared_ptr<ProductionBuildingStateData> ReadProduction(const SaveValue& o, const SavePath& p,
                                                            const RecordReader&) {
  std::string id, sceneName;
  int input = 0, output = 0;
  bool inProgress = false;
  SavedDateTime start;
  EachMember(o, p, [&](std::string_view k, const SaveValue& v, const SavePath& m) {
    if (Is(k, "InputMaterialsAmount")) {
      input = ReadInt(v, m);
    } else if (Is(k, "OutputMaterialsAmount")) {
      output = ReadInt(v, m);
    } else if (Is(k, "IsProductionInProgress")) {
      inProgress = ReadBool(v, m);
    } else if (Is(k, "LastProductionCycleStartTime")) {
      if (!v.IsString()) m.Fail("expected a date-time text, got " + dreeve::ValueChecks::KindOf(v));
      auto t = SavedDateTime::Parse(v.Str());
      if (!t) m.Fail("not an ISO 8601 date-time");
      start = *t;
    } else if (Is(k, "Id")) {
      id = ReadText(v, m);
    } else if (Is(k, "SceneName")) {
      sceneName = ReadText(v, m);
    }
  });
  return std::make_shared<ProductionBuildingStateData>(std::move(id), std::move(sceneName), input, output, start,
                                                       inProgress);
}

}  // namespace

void AddBuildingRecords(RecordTypes& types) {
  types.Record<BuildingFoundationStateData, &WriteFoundation, &ReadFoundation>(GameTag("BuildingFoundationStateData"));
  types.Record<ProductionBuildingStateData, &WriteProduction, &ReadProduction>(GameTag("ProductionBuildingStateData"));
}

}  // namespace SaveLoad::Codec
