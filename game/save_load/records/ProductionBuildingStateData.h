/*
 * Holds a production building's saved amounts and cycle timing as plain public fields, while the
 * record's id and scene name are fixed at construction and exposed through the two base
 * interfaces.
 */
#pragma once

#include <string>

#include "game/save_load/IStateObjectData.h"
#include "game/save_load/records/SavedDateTime.h"

namespace SaveLoad {

/// A production building's state (level file). No owner makes it yet; files holding it read back.
class ProductionBuildingStateData final : public IStateObjectData, public ISceneData {
 public:
  // The arguments are not in field order: both amounts come side by side here, and as two ints
  // they can be swapped without a compile error.
  ProductionBuildingStateData(std::string id, std::string sceneName, int inputMaterialsAmount,
                              int outputMaterialsAmount, SavedDateTime lastProductionCycleStartTime,
                              bool isProductionInProgress)
      : InputMaterialsAmount(inputMaterialsAmount),
        LastProductionCycleStartTime(lastProductionCycleStartTime),
        IsProductionInProgress(isProductionInProgress),
        OutputMaterialsAmount(outputMaterialsAmount),
        id_(std::move(id)),
        sceneName_(std::move(sceneName)) {}

  int InputMaterialsAmount = 0;
  SavedDateTime LastProductionCycleStartTime;
  bool IsProductionInProgress = false;
  int OutputMaterialsAmount = 0;

  const std::string& Id() const override { return id_; }
  const std::string& SceneName() const override { return sceneName_; }

 private:
  std::string id_;
  std::string sceneName_;
};

}  // namespace SaveLoad
