#pragma once

namespace dreeve {
class Registries;
}

namespace TolvarGames::Analytics {

/// Registers the analytics object's components: the aggregator and its module base.
void RegisterAnalytics(dreeve::Registries& registries);

}  // namespace TolvarGames::Analytics
