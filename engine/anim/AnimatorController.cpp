/*
 * Turns the JSON of an animator controller into parameters, layers and states that refer to each
 * other by index, and rejects the content at the first error. Reading runs in passes over the same
 * JSON: parameters, layers, states with their clips, then the transitions, since a transition may
 * name a state listed further down. Names are resolved to indices through FindParameter and
 * FindState as soon as the lists they search are complete. The scopes returned by ctx.Enter build
 * the path used in messages, so each has to live as long as the value it names is being read.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/ValueChecks.h"

namespace dreeve {
namespace {

// Matches the text exactly, case included, against a small table in table order. A miss fails with
// the accepted names, so the type "float" is answered with "expected one of Float, Int, Bool,
// Trigger". Nothing is returned after Fail, which leaves by throwing.
template <class E, std::size_t N>
E ReadName(const Json& value, ReadContext& ctx, const std::pair<std::string_view, E> (&names)[N], const char* what) {
  std::string text;
  ctx.Read(value, text);
  for (const auto& [name, e] : names)
    if (name == text) return e;
  // Built only on the failing path. The separator goes before each name but the first, so no comma
  // is left at the end.
  std::string known;
  for (const auto& [name, e] : names) known += (known.empty() ? "" : ", ") + std::string(name);
  ctx.Fail("unknown " + std::string(what) + " \"" + text + "\" (expected one of " + known + ")");
}

// Read in both directions: ReadName goes from text to value, ParameterTypeName from value to text
// for messages. A new parameter type needs an entry here and a case in ModeFits.
constexpr std::pair<std::string_view, AnimatorParameterType> kParameterTypes[] = {
    {"Float", AnimatorParameterType::Float},
    {"Int", AnimatorParameterType::Int},
    {"Bool", AnimatorParameterType::Bool},
    {"Trigger", AnimatorParameterType::Trigger}};

// ReadCondition also searches this table backwards to name a mode in its error message.
constexpr std::pair<std::string_view, AnimatorConditionMode> kModes[] = {
    {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
    {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
    {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};

// The texts are the accepted values of a curve's "property"; changing one breaks content that uses
// it.
constexpr std::pair<std::string_view, CurveProperty> kProperties[] = {
    {"localPosition.x", CurveProperty::LocalPositionX}, {"localPosition.y", CurveProperty::LocalPositionY},
    {"localPosition.z", CurveProperty::LocalPositionZ}, {"localScale.x", CurveProperty::LocalScaleX},
    {"localScale.y", CurveProperty::LocalScaleY},       {"localScale.z", CurveProperty::LocalScaleZ},
    {"localEulerAngles.x", CurveProperty::LocalEulerX}, {"localEulerAngles.y", CurveProperty::LocalEulerY},
    {"localEulerAngles.z", CurveProperty::LocalEulerZ}};

// The view points at a string literal of the table, so it stays valid after the call. A value
// without an entry gives "?" instead of failing, as the result is only used in messages.
std::string_view ParameterTypeName(AnimatorParameterType t) {
  for (const auto& [name, e] : kParameterTypes)
    if (e == t) return name;
  return "?";
}

// The list under `key`; an absent one is empty.
const Json& List(const Json& object, std::string_view key, ReadContext& ctx) {
  // Static because the function returns a reference: a local array would be gone by the time the
  // caller loops over it. Otherwise the result refers into `object` and lives as long as that
  // JSON.
  static const Json empty = Json::array();
  auto it = object.find(key);
  if (it == object.end()) return empty;
  if (!it->is_array()) {
    auto s = ctx.Enter(key);
    ValueChecks::RequireList(*it, ctx);
  }
  return *it;
}

// Reads a required string and refuses an empty one. Uniqueness is left to the callers, because it
// differs: parameters and layers are unique in the controller, states only within their layer.
std::string RequireName(const Json& object, std::string_view key, ReadContext& ctx) {
  std::string name;
  const Json& value = ctx.Require(object, key);
  auto s = ctx.Enter(key);
  ctx.Read(value, name);
  if (name.empty()) ctx.Fail("must not be empty");
  return name;
}

// The rule for which tests a parameter type allows. Floats get no Equals or NotEqual, and a
// trigger takes If but not IfNot.
bool ModeFits(AnimatorParameterType type, AnimatorConditionMode mode) {
  using M = AnimatorConditionMode;
  switch (type) {
    case AnimatorParameterType::Float:
      return mode == M::Greater || mode == M::Less;
    case AnimatorParameterType::Int:
      return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
    case AnimatorParameterType::Bool:
      return mode == M::If || mode == M::IfNot;
    case AnimatorParameterType::Trigger:
      return mode == M::If;
  }
  return false;
}

// Whether lists and objects nest in `value` more than `limit` levels deep; walked without recursion,
// so that any depth is measured safely.
bool NestsDeeperThan(const Json& value, int limit) {
  // Each entry pairs a value with the number of lists and objects around it. With limit 1, [1]
  // passes (0 + 1 is not above 1), while in [[1]] the inner list has depth 1 and 1 + 1 exceeds the
  // limit. A plain value counts as no level at all.
  std::vector<std::pair<const Json*, int>> open{{&value, 0}};
  while (!open.empty()) {
    // Copied rather than bound by reference, since pop_back destroys the entry and emplace_back
    // may move the storage.
    const auto [at, depth] = open.back();
    open.pop_back();
    if (!at->is_structured()) continue;
    if (depth + 1 > limit) return true;
    for (const Json& child : *at) open.emplace_back(&child, depth + 1);
  }
  return false;
}

// Needs `clip.length` to be read already, as event times are checked against it.
void ReadEvents(const Json& list, AnimationClip& clip, ReadContext& ctx) {
  auto se = ctx.Enter("events");
  for (std::size_t e = 0; e < list.size(); ++e) {
    auto see = ctx.Enter(e);
    const Json& ev = list[e];
    ctx.RequireObject(ev);
    ctx.CheckKeys(ev, {"time", "function", "arg"});
    AnimationEvent event;
    {
      const Json& sttValue = ctx.Require(ev, "time");
      auto stt = ctx.Enter("time");
      ctx.Read(sttValue, event.time);
      // Both ends are allowed: in a clip of length 2, events at 0 and at 2 are accepted.
      if (event.time < 0 || event.time > clip.length) ctx.Fail("must be between 0 and the clip's length");
    }
    event.function = RequireName(ev, "function", ctx);
    if (auto a = ev.find("arg"); a != ev.end()) {
      // Has to come before the copy below, which recurses once per level of nesting.
      if (NestsDeeperThan(*a, AnimatorController::kMaxEventArgumentDepth)) {
        auto sa = ctx.Enter("arg");
        ctx.Fail("nests deeper than " + std::to_string(AnimatorController::kMaxEventArgumentDepth) + " levels");
      }
      event.arg = std::make_shared<const Json>(*a);
    }
    // Taken while the scopes of "events" and the index are open, so the path names this entry as
    // authored. After the sort below, the position in the list no longer tells it.
    event.path = ctx.Path();
    clip.events.push_back(std::move(event));
  }
  // Stable, so events at the same time keep their authored order: A at 0.5, B at 0.2 and C at 0.5
  // become B, A, C.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
}

// Curves keep their authored order. Neither the object path nor a repeated property is checked
// here; two entries may name the same path and property.
void ReadCurves(const Json& list, AnimationClip& clip, ReadContext& ctx) {
  auto scv = ctx.Enter("curves");
  for (std::size_t k = 0; k < list.size(); ++k) {
    auto sk = ctx.Enter(k);
    const Json& cv = list[k];
    ctx.RequireObject(cv);
    ctx.CheckKeys(cv, {"path", "property", "keys"});
    ClipCurve curve;
    ctx.ReadOptional(cv, "path", curve.path);
    {
      const Json& spValue = ctx.Require(cv, "property");
      auto sp = ctx.Enter("property");
      curve.property = ReadName(spValue, ctx, kProperties, "property");
    }
    {
      const Json& skkValue = ctx.Require(cv, "keys");
      auto skk = ctx.Enter("keys");
      curve.curve = AnimationCurve::Read(skkValue, ctx);
    }
    clip.curves.push_back(std::move(curve));
  }
}

// `clip.name` holds the state's name, the default.
void ReadClip(const Json& c, AnimationClip& clip, ReadContext& ctx) {
  // The length is read before the events because ReadEvents uses it as the upper bound of their
  // times.
  ctx.RequireObject(c);
  ctx.CheckKeys(c, {"name", "length", "loop", "events", "curves"});
  ctx.ReadOptional(c, "name", clip.name);
  {
    const Json& slValue = ctx.Require(c, "length");
    auto sl = ctx.Enter("length");
    ctx.Read(slValue, clip.length);
    // Written as a negated comparison so that NaN is refused too; `length <= 0` would let it
    // through.
    if (!(clip.length > 0)) ctx.Fail("must be greater than 0");
  }
  ctx.ReadOptional(c, "loop", clip.loop);
  ReadEvents(List(c, "events", ctx), clip, ctx);
  ReadCurves(List(c, "curves", ctx), clip, ctx);
}

}  // namespace

// The registry and the context live only for this call. If Read throws, the unique_ptr frees the
// partly filled controller and the caller gets none.
std::unique_ptr<AnimatorController> AnimatorController::Parse(const Json& json, const std::string& sourceName) {
  TypeRegistry registry;  // built-ins only: a controller reads no registered types
  ReadContext ctx(registry, sourceName);
  auto controller = std::make_unique<AnimatorController>();
  controller->Read(json, ctx);
  return controller;
}

// The map holds positions in `parameters_`, recorded by ReadParameters as it appends.
int AnimatorController::FindParameter(int hash) const {
  auto it = parameterByHash_.find(hash);
  return it == parameterByHash_.end() ? -1 : it->second;
}

// A linear search over the states of all layers, so the result is an index into the whole list and
// not a position within the layer. It sees only what has been appended so far, which ReadStates
// relies on to find duplicates.
int AnimatorController::FindState(int layer, std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].layer == layer && states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The order of the steps matters. Conditions look up parameters, states look up layers, and
// transitions look up both parameters and states. All lists are cleared first, so that indices
// start at 0 again when a controller is read twice.
void AnimatorController::Read(const Json& json, ReadContext& ctx) {
  sourceName_ = ctx.File();
  parameters_.clear();
  layers_.clear();
  states_.clear();
  parameterByHash_.clear();
  ctx.RequireObject(json);
  ctx.CheckKeys(json, {"type", "parameters", "layers", "states"});
  if (auto it = json.find("type"); it != json.end()) {
    auto s = ctx.Enter("type");
    std::string type;
    ctx.Read(*it, type);
    if (type != "AnimatorController") ctx.Fail("expected \"AnimatorController\", got \"" + type + "\"");
  }
  ReadParameters(List(json, "parameters", ctx), ctx);
  // A layer's default state and any-state transitions are read once the states exist.
  const Json& layerList = List(json, "layers", ctx);
  ReadLayers(layerList, ctx);
  const Json& stateList = List(json, "states", ctx);
  ReadStates(stateList, ctx);
  // Stands before ReadLayerEntries, which takes the first state of each layer as its default and
  // counts on finding one.
  CheckEveryLayerHasStates(ctx);
  ReadStateTransitions(stateList, ctx);
  ReadLayerEntries(layerList, ctx);
}

void AnimatorController::ReadParameters(const Json& list, ReadContext& ctx) {
  auto s = ctx.Enter("parameters");
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto si = ctx.Enter(i);
    const Json& p = list[i];
    ctx.RequireObject(p);
    ctx.CheckKeys(p, {"name", "type", "default"});
    AnimatorParameter param;
    param.name = RequireName(p, "name", ctx);
    param.hash = Animator::StringToHash(param.name);
    {
      const Json& stValue = ctx.Require(p, "type");
      auto st = ctx.Enter("type");
      param.type = ReadName(stValue, ctx, kParameterTypes, "parameter type");
    }
    if (auto d = p.find("default"); d != p.end()) {
      auto sd = ctx.Enter("default");
      // The default is read into the field that matches the type, so "type" has to be known first.
      // The other two default fields keep their initial values.
      switch (param.type) {
        case AnimatorParameterType::Float:
          ctx.Read(*d, param.defaultFloat);
          break;
        case AnimatorParameterType::Int:
          ctx.Read(*d, param.defaultInt);
          break;
        case AnimatorParameterType::Bool:
          ctx.Read(*d, param.defaultBool);
          break;
        case AnimatorParameterType::Trigger:
          ctx.Fail("a trigger has no default value");
      }
    }
    // Compares hashes, not names: the map keeps one index per hash, so a second name with an equal
    // hash is refused here as well.
    if (parameterByHash_.count(param.hash) != 0) {
      auto sn = ctx.Enter("name");
      ctx.Fail("duplicate parameter \"" + param.name + "\"");
    }
    // The size before the append is the index the parameter is about to get.
    parameterByHash_[param.hash] = static_cast<int>(parameters_.size());
    parameters_.push_back(std::move(param));
  }
}

void AnimatorController::ReadLayers(const Json& list, ReadContext& ctx) {
  {
    auto s = ctx.Enter("layers");
    for (std::size_t i = 0; i < list.size(); ++i) {
      auto si = ctx.Enter(i);
      const Json& l = list[i];
      ctx.RequireObject(l);
      ctx.CheckKeys(l, {"name", "weight", "defaultState", "anyStateTransitions"});
      AnimatorLayer layer;
      layer.name = RequireName(l, "name", ctx);
      // The range is tested only when the key is present. Both 0 and 1 are allowed.
      if (ctx.ReadOptional(l, "weight", layer.defaultWeight) && (layer.defaultWeight < 0 || layer.defaultWeight > 1)) {
        auto sw = ctx.Enter("weight");
        ctx.Fail("must be between 0 and 1");
      }
      for (const auto& other : layers_)
        if (other.name == layer.name) {
          auto sn = ctx.Enter("name");
          ctx.Fail("duplicate layer \"" + layer.name + "\"");
        }
      layers_.push_back(std::move(layer));
    }
  }
  // Without authored layers there is one called "Base", with weight 1. States that give no "layer"
  // have layer 0, so they land in it, or in the first authored layer when there are some.
  if (layers_.empty()) layers_.push_back(AnimatorLayer{"Base", 1, 0, {}});
}

// Appends exactly one state per list entry and in the same order. ReadStateTransitions depends on
// that to pair entry i with state i.
void AnimatorController::ReadStates(const Json& list, ReadContext& ctx) {
  auto s = ctx.Enter("states");
  if (list.empty()) ctx.Fail("a controller needs at least one state");
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto si = ctx.Enter(i);
    const Json& st = list[i];
    ctx.RequireObject(st);
    ctx.CheckKeys(st, {"name", "layer", "speed", "clip", "transitions"});
    AnimatorState state;
    state.name = RequireName(st, "name", ctx);
    if (auto it = st.find("layer"); it != st.end()) {
      auto sl = ctx.Enter("layer");
      std::string layerName;
      ctx.Read(*it, layerName);
      auto found = std::find_if(layers_.begin(), layers_.end(), [&](const auto& l) { return l.name == layerName; });
      if (found == layers_.end()) ctx.Fail("unknown layer \"" + layerName + "\"");
      // The layer's name is replaced by its index, which stays right because `layers_` no longer
      // grows or gets reordered after ReadLayers.
      state.layer = static_cast<int>(found - layers_.begin());
    }
    ctx.ReadOptional(st, "speed", state.speed);
    // The state itself is not in the list yet, so a hit is an earlier entry. The same name in two
    // layers is allowed: "Idle" may exist in layer 0 and in layer 1.
    if (FindState(state.layer, state.name) >= 0) {
      auto sn = ctx.Enter("name");
      ctx.Fail("duplicate state \"" + state.name + "\" in layer \"" + layers_[state.layer].name + "\"");
    }
    const Json& clip = ctx.Require(st, "clip");
    auto sc = ctx.Enter("clip");
    // Set before ReadClip, which overwrites it only if the clip has a "name" of its own.
    state.clip.name = state.name;
    ReadClip(clip, state.clip, ctx);
    states_.push_back(std::move(state));
  }
}

// With the layers "Base" and "Upper" and all states in "Base", this fails at index 1 of "layers".
// The implicit "Base" layer passes, as ReadStates refuses an empty list and those states have
// layer 0.
void AnimatorController::CheckEveryLayerHasStates(ReadContext& ctx) const {
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    if (std::none_of(states_.begin(), states_.end(), [&](const auto& s) { return s.layer == static_cast<int>(l); })) {
      auto s = ctx.Enter("layers");
      auto si = ctx.Enter(l);
      ctx.Fail("the layer \"" + layers_[l].name + "\" has no states");
    }
  }
}

// The second pass over the "states" list. All states exist by now, so the first may lead to the
// last and two may lead to each other.
void AnimatorController::ReadStateTransitions(const Json& list, ReadContext& ctx) {
  auto s = ctx.Enter("states");
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto si = ctx.Enter(i);
    const Json& transitions = List(list[i], "transitions", ctx);
    auto st = ctx.Enter("transitions");
    // The transitions are written straight into the state. That reference holds because reading
    // transitions adds no states.
    ReadTransitions(transitions, states_[i].layer, false, states_[i].transitions, ctx);
  }
}

void AnimatorController::ReadLayerEntries(const Json& list, ReadContext& ctx) {
  auto s = ctx.Enter("layers");
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    AnimatorLayer& layer = layers_[l];
    const int li = static_cast<int>(l);
    // The default is the first state of the layer in file order, until "defaultState" names
    // another. With states in layers 0, 0, 1, layer 1 starts at index 2.
    layer.defaultState = static_cast<int>(
        std::find_if(states_.begin(), states_.end(), [&](const auto& st) { return st.layer == li; }) - states_.begin());
    if (l >= list.size()) continue;  // the implicit "Base" layer
    auto si = ctx.Enter(l);
    const Json& lj = list[l];
    if (auto d = lj.find("defaultState"); d != lj.end()) {
      auto sd = ctx.Enter("defaultState");
      std::string name;
      ctx.Read(*d, name);
      // Searched in this layer only, so a state of another layer counts as unknown.
      layer.defaultState = FindState(li, name);
      if (layer.defaultState < 0) ctx.Fail("unknown state \"" + name + "\"");
    }
    const Json& any = List(lj, "anyStateTransitions", ctx);
    auto sa = ctx.Enter("anyStateTransitions");
    ReadTransitions(any, li, true, layer.anyStateTransitions, ctx);
  }
}

// Shared by both kinds of transitions; `layer` limits the targets and `anyState` decides whether
// "canTransitionToSelf" is among the keys. Results are appended to `out` in authored order.
void AnimatorController::ReadTransitions(const Json& list, int layer, bool anyState,
                                         std::vector<AnimatorTransition>& out, ReadContext& ctx) const {
  for (std::size_t t = 0; t < list.size(); ++t) {
    auto st = ctx.Enter(t);
    const Json& tr = list[t];
    ctx.RequireObject(tr);
    if (anyState) {
      ctx.CheckKeys(tr, {"to", "conditions", "hasExitTime", "exitTime", "canTransitionToSelf"});
    } else {
      ctx.CheckKeys(tr, {"to", "conditions", "hasExitTime", "exitTime"});
    }
    AnimatorTransition transition;
    {
      const Json& toValue = ctx.Require(tr, "to");
      auto sto = ctx.Enter("to");
      std::string to;
      ctx.Read(toValue, to);
      transition.to = FindState(layer, to);
      if (transition.to < 0) ctx.Fail("unknown state \"" + to + "\"");
    }
    ctx.ReadOptional(tr, "hasExitTime", transition.hasExitTime);
    // Values above 1 are accepted; only negative ones are refused.
    if (ctx.ReadOptional(tr, "exitTime", transition.exitTime) && transition.exitTime < 0) {
      auto se = ctx.Enter("exitTime");
      ctx.Fail("must not be negative");
    }
    if (anyState) ctx.ReadOptional(tr, "canTransitionToSelf", transition.canTransitionToSelf);
    const Json& conditions = List(tr, "conditions", ctx);
    for (std::size_t i = 0; i < conditions.size(); ++i) {
      auto sc = ctx.Enter("conditions");
      auto si = ctx.Enter(i);
      transition.conditions.push_back(ReadCondition(conditions[i], ctx));
    }
    // An "exitTime" alone does not count: {"to": "Run", "exitTime": 0.5} fails here unless
    // "hasExitTime" is true or there is a condition.
    if (transition.conditions.empty() && !transition.hasExitTime)
      ctx.Fail("a transition needs a condition or an exit time");
    out.push_back(std::move(transition));
  }
}

AnimatorCondition AnimatorController::ReadCondition(const Json& cd, ReadContext& ctx) const {
  ctx.RequireObject(cd);
  ctx.CheckKeys(cd, {"parameter", "mode", "threshold"});
  AnimatorCondition condition;
  std::string paramName;
  {
    const Json& spValue = ctx.Require(cd, "parameter");
    auto sp = ctx.Enter("parameter");
    ctx.Read(spValue, paramName);
    condition.parameter = FindParameter(Animator::StringToHash(paramName));
    // The lookup goes by hash, so the name is compared as well. Otherwise an unknown name that
    // shares a hash with a parameter would silently test that parameter.
    if (condition.parameter < 0 || parameters_[condition.parameter].name != paramName)
      ctx.Fail("unknown parameter \"" + paramName + "\"");
  }
  const AnimatorParameterType type = parameters_[condition.parameter].type;
  {
    // A trigger has just one fitting mode, so "mode" may be left out for it. The other types must
    // give theirs.
    const bool implicitIf = type == AnimatorParameterType::Trigger && !cd.contains("mode");
    // A reference has to be bound to something; with an implied mode it is `cd`, which is then not
    // read as a mode.
    const Json& modeValue = implicitIf ? cd : ctx.Require(cd, "mode");
    auto sm = ctx.Enter("mode");
    condition.mode = implicitIf ? AnimatorConditionMode::If : ReadName(modeValue, ctx, kModes, "mode");
    if (!ModeFits(type, condition.mode)) {
      std::string modeName;
      for (const auto& [name, e] : kModes)
        if (e == condition.mode) modeName = name;
      ctx.Fail("mode \"" + modeName + "\" does not apply to the " + std::string(ParameterTypeName(type)) +
               " parameter \"" + paramName + "\"");
    }
  }
  const bool needsThreshold = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
  if (needsThreshold) {
    const Json& thresholdValue = ctx.Require(cd, "threshold");
    auto sth = ctx.Enter("threshold");
    // Read as an int, then stored in the float field that both number types share. Whole numbers
    // up to 16777216 keep their exact value there.
    if (type == AnimatorParameterType::Int) {
      int v = 0;
      ctx.Read(thresholdValue, v);
      condition.threshold = static_cast<float>(v);
    } else {
      ctx.Read(thresholdValue, condition.threshold);
    }
  } else if (cd.contains("threshold")) {
    // Reached for Bool and Trigger. A threshold is refused rather than ignored, so that the author
    // learns it has no effect.
    auto sth = ctx.Enter("threshold");
    ctx.Fail("a " + std::string(ParameterTypeName(type)) + " condition takes no threshold");
  }
  return condition;
}

}  // namespace dreeve
