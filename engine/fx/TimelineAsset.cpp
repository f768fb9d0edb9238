/*
 * Reads a timeline from JSON, checks it strictly and keeps its markers sorted by time. Parse makes
 * an empty asset and lets Read fill it, so both ways of loading apply the same checks. Building
 * one in code sorts the markers too but checks nothing, so the caller must supply sensible times.
 */
#include "engine/fx/TimelineAsset.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"

namespace dreeve {
namespace {

bool IsFiniteNumber(const Json& v) {
  // NaN must be caught here: NaN < 0 is false, so the range checks below would let it through.
  return v.is_number() && std::isfinite(v.get<double>());
}

void SortMarkers(std::vector<SignalMarker>& markers) {
  // A stable sort keeps markers of equal time in the order they were given, which is also the
  // order they fire in.
  std::stable_sort(markers.begin(), markers.end(),
                   [](const SignalMarker& a, const SignalMarker& b) { return a.time < b.time; });
}

}  // namespace

TimelineAsset::TimelineAsset(double duration, std::vector<SignalMarker> markers)
    : duration_(duration), markers_(std::move(markers)) {
  SortMarkers(markers_);
}

std::unique_ptr<TimelineAsset> TimelineAsset::Parse(const Json& json, const std::string& sourceName) {
  static const TypeRegistry registry;  // the timeline format needs no registered types
  ReadContext ctx(registry, sourceName);
  auto asset = std::make_unique<TimelineAsset>();
  asset->Read(json, ctx);
  return asset;
}

void TimelineAsset::Read(const Json& json, ReadContext& ctx) {
  ctx.RequireObject(json);
  ctx.CheckKeys(json, {"type", "duration", "markers"});
  if (auto t = json.find("type"); t != json.end() && (!t->is_string() || t->get<std::string>() != "TimelineAsset")) {
    auto scope = ctx.Enter("type");
    ctx.Fail("expected \"TimelineAsset\"");
  }
  // The duration is read before the markers because each marker time is compared with it.
  double duration = 0;
  {
    const Json& d = ctx.Require(json, "duration");
    auto scope = ctx.Enter("duration");
    if (!IsFiniteNumber(d) || d.get<double>() < 0) ctx.Fail("expected a number of seconds, 0 or more");
    duration = d.get<double>();
  }
  std::vector<SignalMarker> markers;
  if (auto list = json.find("markers"); list != json.end()) {
    auto scope = ctx.Enter("markers");
    if (!list->is_array()) ctx.Fail("expected a list of markers, got " + ReadContext::KindOf(*list));
    for (std::size_t i = 0; i < list->size(); ++i) {
      auto item = ctx.Enter(i);
      const Json& m = (*list)[i];
      ctx.RequireObject(m);
      ctx.CheckKeys(m, {"time", "signal"});
      SignalMarker marker;
      {
        const Json& t = ctx.Require(m, "time");
        auto field = ctx.Enter("time");
        if (!IsFiniteNumber(t) || t.get<double>() < 0) ctx.Fail("expected a number of seconds, 0 or more");
        marker.time = t.get<double>();
        // The end itself is allowed: with duration 4.5 a marker at 4.5 passes and one at 4.6
        // fails.
        if (marker.time > duration)
          ctx.Fail("lies after the end of the timeline (duration " + Json(duration).dump() + ")");
      }
      {
        const Json& s = ctx.Require(m, "signal");
        auto field = ctx.Enter("signal");
        if (!s.is_string() || s.get<std::string>().empty()) ctx.Fail("expected the name of a signal");
        marker.signal = s.get<std::string>();
      }
      markers.push_back(std::move(marker));
    }
  }
  SortMarkers(markers);
  // The members are written only after every check has passed, so a failed read leaves the old
  // timeline whole.
  duration_ = duration;
  markers_ = std::move(markers);
}

}  // namespace dreeve
