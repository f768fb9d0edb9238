#pragma once

#include <memory>

#include "engine/content/Asset.h"
#include "game/fsm/interfaces/IDecision.h"

namespace TolvarGames::Velmora::Core::Implementation::Decision {

/// Base of the decision data assets. Every decision slot of every machine holds its own copy, so
/// a decision may keep per-agent data in its fields. Concrete decisions derive
/// `CopyableDecision<Their>` (or implement `MakeClone`).
class DecisionAsset : public dreeve::Asset, public Interfaces::IDecision {
 public:
  /// The per-type copy: a new decision with a copy of every field of this one, owned by the
  /// caller. Handles in the fields are copied as they are.
  virtual std::unique_ptr<DecisionAsset> MakeClone() const = 0;

 protected:
  DecisionAsset() = default;
  /// A copy is a new engine object with the fields of `other`; it belongs to no catalog.
  DecisionAsset(const DecisionAsset& other) : dreeve::Asset(), Interfaces::IDecision(other) {}
};

/// Gives a concrete decision its per-type copy through its copy constructor:
/// `class TimerDecision final : public CopyableDecision<TimerDecision> { ... };`.
template <class Derived, class Base = DecisionAsset>
class CopyableDecision : public Base {
 public:
  std::unique_ptr<DecisionAsset> MakeClone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace TolvarGames::Velmora::Core::Implementation::Decision
