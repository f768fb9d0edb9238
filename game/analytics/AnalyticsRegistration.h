#pragma once

namespace dreeve {
class Registries;
}

namespace TolvarGames::Analytics {

/// Registers the analytics object's components (the aggregator, its module base and the HTTP,
/// attribution and social modules) and the modules' injection methods.
void RegisterAnalytics(dreeve::Registries& registries);

}  // namespace TolvarGames::Analytics
