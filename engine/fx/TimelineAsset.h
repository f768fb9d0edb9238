#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ReadContext.h"

namespace dreeve {

class TypeRegistry;

/// A signal marker: at `time` seconds into the timeline, the signal `signal` is emitted.
struct SignalMarker {
  double time = 0;
  std::string signal;
};

/// An authored cut-scene: a duration and the signal markers along it, in time order (markers at
/// the same time keep their file order). A data asset, owned by the content catalog (or whoever
/// made it in code); players keep a `Ref<TimelineAsset>`.
///
/// Content (a catalog entry of kind "asset"):
///   {"type": "TimelineAsset",
///    "duration": 4.5,                                       seconds, required, >= 0
///    "markers": [{"time": 0.5, "signal": "WarpPlayer"}]}    optional; each time in [0, duration]
class TimelineAsset final : public Asset {
 public:
  TimelineAsset() = default;
  TimelineAsset(double duration, std::vector<SignalMarker> markers);

  /// Reads a timeline from its JSON. Throws `ContentError` naming `sourceName` and the field path
  /// ("Cutscenes/Intro.json: markers[2].time: ...") for anything wrong or unknown.
  static std::unique_ptr<TimelineAsset> Parse(const Json& json, const std::string& sourceName);
  /// Reads the fields into this asset (the content loader's reader). Same failures as `Parse`;
  /// on failure the asset is left unchanged.
  void Read(const Json& json, ReadContext& ctx);

  double duration() const { return duration_; }
  const std::vector<SignalMarker>& markers() const { return markers_; }

  static void RegisterContentTypes(TypeRegistry& registry);

 private:
  double duration_ = 0;
  std::vector<SignalMarker> markers_;
};

}  // namespace dreeve
