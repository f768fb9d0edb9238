#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Lifetime.h"

namespace dreeve {

class IStartable;

/// Starts container entry points at the beginning of the frame after their container was built,
/// in the order they were scheduled. An entry point whose container was disposed first is not
/// started; a start that throws is logged and the others still start.
class EntryPointScheduler final : public EngineSystem {
 public:
  static constexpr int kOrder = SystemOrder::Injection;

  /// `alive` reads dead once the owning container is disposed.
  void Schedule(LifetimeToken alive, IStartable* entryPoint);
  std::size_t PendingCount() const { return pending_.size(); }

  void FrameStart() override;

 private:
  struct Pending {
    LifetimeToken alive;
    IStartable* entryPoint;
    std::int64_t frame;
  };
  std::vector<Pending> pending_;
};

}  // namespace dreeve
