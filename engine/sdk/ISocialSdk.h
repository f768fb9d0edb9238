#pragma once

#include <functional>

#include "engine/core/Lifetime.h"

namespace dreeve {

/// The social SDK: initialised once and told of each app activation. Main thread only. Kept
/// across frames as `Ref<ISocialSdk>` (a global service).
class ISocialSdk : public virtual LifetimeOwner {
 public:
  virtual ~ISocialSdk() = default;

  virtual bool IsInitialized() const = 0;
  /// Starts the initialisation (without an authentication response). `onInitComplete` runs
  /// once, later, when it has ended, successfully or not (ask `IsInitialized`); `onHide` runs
  /// with whether the game is shown whenever the SDK covers or uncovers the game. Both run on the
  /// main thread.
  virtual void Initialize(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHide) = 0;
  /// Reports that the app was activated (launched or brought back).
  virtual void ReportAppActivation() = 0;
};

}  // namespace dreeve
