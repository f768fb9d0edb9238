#pragma once

#include <string>
#include <vector>

namespace dreeve::app {

/// The summary lines of the analytics modules, one per module of the live analytics service in
/// its list order: whether it is initialised and the events it got (for the attribution module,
/// each event the SDK received with its session index; for the HTTP module, its posts started,
/// answered by status name and failed; for the social module, the app activations reported).
/// Read without creating any service; empty when there is no analytics service.
std::vector<std::string> AnalyticsSummary();

}  // namespace dreeve::app
