#pragma once

namespace TolvarGames::Utils {

/// Marker of a component that must be injected when it is instantiated from a template through
/// an injecting operation, or when its level scope is built. It has no members.
class IInjectable {
 public:
  virtual ~IInjectable() = default;
};

}  // namespace TolvarGames::Utils

namespace dreeve {
using IInjectable = TolvarGames::Utils::IInjectable;
}  // namespace dreeve
