#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace dreeve {

class Transform;

/// Plays an animator controller on its object: keeps the parameter values, one current state
/// per layer, the layers' weights; each frame (the animation system's update, after the
/// components' `Update`) it advances every layer's state by the scaled frame time times `speed`,
/// raises the clip events passed over, takes at most one transition per layer (consuming the
/// triggers its conditions used) and writes the current clips' curves into the transforms below
/// it. The physics steps of the next frame therefore read the pose of this frame's animator time.
///
/// Disabling the component (or its object) pauses it where it stands; enabling resumes. Setting
/// another controller starts over from its defaults. Parameter access by a name or hash the
/// controller does not have, or of the wrong kind, logs one warning per parameter and does
/// nothing. Without a controller it does nothing.
class Animator final : public Component {
 public:
  Animator() = default;

  /// The controller asset (content field "controller": {"asset": key}). The catalog owns it.
  Ref<AnimatorController> controller;
  /// Playback speed factor of every layer.
  float speed = 1;

  /// The parameter id of a name (stable across runs and controllers).
  static int StringToHash(std::string_view name);

  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int id, float value);
  /// Moves the float towards `value` with a critically damped smoothing of `dampTime` seconds
  /// over `deltaTime` (the caller's frame time); a `dampTime` of 0 or less sets it at once.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    SetFloat(StringToHash(name), value, dampTime, deltaTime);
  }
  void SetFloat(int id, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) { return GetFloat(StringToHash(name)); }
  float GetFloat(int id);
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) { return GetInteger(StringToHash(name)); }
  int GetInteger(int id);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  /// A bool, or whether a trigger is set.
  bool GetBool(std::string_view name) { return GetBool(StringToHash(name)); }
  bool GetBool(int id);
  /// Sets a trigger: it stays set until a transition using it is taken or it is reset.
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);

  int layerCount();
  /// Index of the layer with this name, or -1.
  int GetLayerIndex(std::string_view name);
  float GetLayerWeight(int layer);
  /// Weight in [0, 1] with which the layer's curves override the layers below it (the first
  /// layer always writes fully).
  void SetLayerWeight(int layer, float weight);

  /// Name of the current state of `layer` (empty without a controller or for a bad layer).
  std::string CurrentStateName(int layer = 0);
  bool IsInState(int layer, std::string_view stateName) { return CurrentStateName(layer) == stateName; }
  /// Seconds in the current state times its speed over the clip's length (grows past 1).
  float NormalizedTime(int layer = 0);

  /// Advances by `dt` seconds. Called by the animation system each frame; tests may call it.
  void Evaluate(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
    float velocity = 0;  // damping state
  };
  struct LayerState {
    int state = 0;
    float time = 0;         // seconds in the state (scaled by the state's speed), unwrapped
    bool fromStart = true;  // the next advance includes events at time 0
    float weight = 1;
    std::vector<Ref<Transform>> bound;  // per curve of the current state
    std::vector<bool> boundTried;
  };

  /// The parameter slot for `id` of `type`, or null (warning once).
  Value* Param(int id, AnimatorParameterType type, bool triggerOrBool = false);
  /// Builds the runtime state when the controller changed; false without a controller.
  bool Prepare();
  void Enter(LayerState& layer, int state);
  bool Holds(const AnimatorTransition& t, const LayerState& layer) const;
  void Take(LayerState& layer, const AnimatorTransition& t);
  void FireEvents(const AnimatorState& state, float from, float to, bool includeStart);
  void ApplyCurves(int layerIndex, LayerState& layer);

  ObjectId preparedFor_;
  bool prepared_ = false;
  std::vector<Value> values_;
  std::vector<LayerState> layers_;
  std::unordered_set<int> warned_;
  bool warnedNoController_ = false;
};

}  // namespace dreeve
