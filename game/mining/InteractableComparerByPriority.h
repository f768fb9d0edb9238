#pragma once

namespace Mining {

class IReqiuredToolInteractableObject;

/// Orders mining candidates by priority, the lowest first; null entries come before all others.
/// Equal priorities are not ordered further. Stateless.
class InteractableComparerByPriority {
 public:
  /// Negative when `x` comes first, positive when `y` does, 0 for the same object (or two nulls)
  /// and equal priorities. Priorities are compared, never subtracted: the extreme priorities of
  /// dig sites and enemies would overflow a difference.
  int Compare(const IReqiuredToolInteractableObject* x, const IReqiuredToolInteractableObject* y) const;
};

}  // namespace Mining
