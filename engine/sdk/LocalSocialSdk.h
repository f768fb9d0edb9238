#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/ISocialSdk.h"

namespace dreeve {

/// The social SDK's stand-in for a build without the vendor SDK: it logs every call
/// ("[SocialSdk] ...") and records it. An initialisation ends at the update step of the next
/// frame: it succeeds (the default) or fails as scripted, then the init-complete callback runs.
/// A test may script the SDK as initialised before the game asks, and deliver the hide callback.
/// Main thread only; an initialisation still pending when the stand-in goes never completes.
class LocalSocialSdk final : public ISocialSdk {
 public:
  LocalSocialSdk();
  ~LocalSocialSdk() override;
  LocalSocialSdk(const LocalSocialSdk&) = delete;
  LocalSocialSdk& operator=(const LocalSocialSdk&) = delete;

  bool IsInitialized() const override;
  void Initialize(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHide) override;
  void ReportAppActivation() override;

  /// Script: as if something initialised the SDK before the game asked.
  void SetInitializedAlready(bool initialized);
  /// Script: whether the next initialisations succeed (default true).
  void SetInitializationSucceeds(bool succeeds);
  /// Calls the hide callback of the last initialisation with `isGameShown`; false when there is
  /// none.
  bool DeliverHide(bool isGameShown);

  /// Every call by its operation name, in call order: "IsInitialized", "Initialize",
  /// "ReportAppActivation" (and "InitComplete" when an initialisation ends).
  const std::vector<std::string>& Calls() const;
  int InitializeCount() const;
  int ActivationCount() const;

  /// The stand-in's state, shared with its pending initialisation (opaque).
  struct State;

 private:
  std::shared_ptr<State> state;
};

}  // namespace dreeve
