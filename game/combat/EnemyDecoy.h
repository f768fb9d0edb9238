#pragma once

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Combat {

/// Something every idle or attacking enemy walks to while it exists. At most one decoy is active:
/// enabling one disables the one registered before.
class EnemyDecoy final : public dreeve::Component {
 public:
  /// The active decoy of the current engine (for the current call), or null.
  static EnemyDecoy* I();

  dreeve::Vector3 Position() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// Where the active decoy is registered: one per engine, so that engines (tests) never share it.
/// No frame work of its own.
class EnemyDecoyRegistry final : public dreeve::EngineSystem {
 public:
  static constexpr int kOrder = dreeve::SystemOrder::Audio + 100;

  dreeve::Ref<EnemyDecoy> active;
};

}  // namespace Combat
