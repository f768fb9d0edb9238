#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/content/Asset.h"
#include "engine/content/ReadContext.h"

namespace dreeve {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A named controller parameter with its starting value.
struct AnimatorParameter {
  std::string name;
  int hash = 0;  ///< `Animator::StringToHash(name)`
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// One test of a transition: `If`/`IfNot` for bools (and `If` for triggers), `Greater`/`Less`
/// for floats and ints, `Equals`/`NotEqual` for ints.
struct AnimatorCondition {
  int parameter = 0;  ///< index into `Parameters()`
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

/// A switch to another state of the same layer, taken when every condition holds and, with an
/// exit time, once the state's normalised time has reached it. Transitions are immediate.
struct AnimatorTransition {
  int to = 0;  ///< index into `States()`
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  bool canTransitionToSelf = false;  ///< any-state transitions only
};

/// A call at a time of a clip: `function` is a method registered by name (content registry) on
/// one of the animator object's component types, with an optional constant argument.
struct AnimationEvent {
  float time = 0;
  std::string function;
  std::shared_ptr<const Json> arg;
  std::string path;  ///< where it is authored, for error messages
};

enum class CurveProperty {
  LocalPositionX,
  LocalPositionY,
  LocalPositionZ,
  LocalScaleX,
  LocalScaleY,
  LocalScaleZ,
  LocalEulerX,
  LocalEulerY,
  LocalEulerZ,
};

/// A curve writing one transform property of the object at `path` below the animator ("" is the
/// animator's own object).
struct ClipCurve {
  std::string path;
  CurveProperty property = CurveProperty::LocalScaleX;
  AnimationCurve curve;
};

struct AnimationClip {
  std::string name;
  float length = 1;  ///< seconds, > 0
  bool loop = false;
  std::vector<AnimationEvent> events;  ///< sorted by time
  std::vector<ClipCurve> curves;
};

struct AnimatorState {
  std::string name;
  int layer = 0;
  float speed = 1;
  AnimationClip clip;
  std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1;
  int defaultState = 0;  ///< index into `States()`
  std::vector<AnimatorTransition> anyStateTransitions;
};

/// An animator controller: parameters, layers and the states of each layer with their clips and
/// transitions. An immutable data asset once read; animators hold a `Ref` to it. Content form
/// (see docs/architecture/anim.md):
///
///     {"type": "AnimatorController",
///      "parameters": [{"name": "MiningId", "type": "Int"}, {"name": "Hit", "type": "Trigger"}],
///      "layers": [{"name": "Base", "defaultState": "Idle"}],
///      "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}, "transitions": [...]}]}
class AnimatorController final : public Asset {
 public:
  /// How deep an event's constant argument may nest (lists and objects in each other): a deeper
  /// one is a content error at the argument. The argument is kept as a copy of its JSON, and
  /// copying recurses once per level.
  static constexpr int kMaxEventArgumentDepth = 16;

  AnimatorController() = default;

  /// Reads a whole controller file. Throws `ContentError` naming `sourceName` and the field path
  /// ("Player.controller.json: states[2].transitions[0].to: unknown state \"Run\"").
  static std::unique_ptr<AnimatorController> Parse(const Json& json, const std::string& sourceName);
  /// Reads into this controller through a content read (the catalog's reader). Fails through `ctx`.
  void Read(const Json& json, ReadContext& ctx);

  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  const std::vector<AnimatorLayer>& Layers() const { return layers_; }
  const std::vector<AnimatorState>& States() const { return states_; }
  /// Index of the parameter with this hash, or -1.
  int FindParameter(int hash) const;
  /// Index of the state with this name in `layer`, or -1.
  int FindState(int layer, std::string_view name) const;
  /// The file it was read from (for messages).
  const std::string& SourceName() const { return sourceName_; }

 private:
  // The sections of a controller file, in the order `Read` takes them; each fails through `ctx`
  // at the path of the value it rejects.
  void ReadParameters(const Json& list, ReadContext& ctx);
  void ReadLayers(const Json& list, ReadContext& ctx);
  void ReadStates(const Json& list, ReadContext& ctx);  // with their clips, without transitions
  void CheckEveryLayerHasStates(ReadContext& ctx) const;
  void ReadStateTransitions(const Json& stateList, ReadContext& ctx);
  void ReadLayerEntries(const Json& layerList, ReadContext& ctx);  // default states, any-state transitions
  void ReadTransitions(const Json& list, int layer, bool anyState, std::vector<AnimatorTransition>& out,
                       ReadContext& ctx) const;
  AnimatorCondition ReadCondition(const Json& condition, ReadContext& ctx) const;

  std::string sourceName_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorLayer> layers_;
  std::vector<AnimatorState> states_;
  std::unordered_map<int, int> parameterByHash_;
};

}  // namespace dreeve
