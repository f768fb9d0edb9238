/*
 * Steps one state machine per layer over the controller's parameters, states and transitions,
 * keeping what changes in `values_` and `layers_`. The public calls that use these go through
 * `Prepare` first, which rebuilds both when another controller is set, so that indices match the
 * controller's lists. `Evaluate` takes the layers in order: time, clip events, at most one
 * transition, then curves. Events run other components' code in the middle of this, so the
 * animator and its controller are checked again afterwards. Enabling and disabling only join and
 * leave the animation system's list.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/anim/AnimationSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LoggedCall.h"
#include "engine/core/Transform.h"

namespace dreeve {
namespace {

// Names seen by StringToHash, so that warnings can name a parameter given by id.
std::unordered_map<int, std::string>& HashNames() {
  static std::unordered_map<int, std::string> names;
  return names;
}

// An id that never went through `StringToHash` has no name here and is shown as its number.
std::string NameOf(int id) {
  auto it = HashNames().find(id);
  return it != HashNames().end() ? "\"" + it->second + "\"" : "#" + std::to_string(id);
}

std::string_view TypeText(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "Float";
    case AnimatorParameterType::Int:
      return "Int";
    case AnimatorParameterType::Bool:
      return "Bool";
    case AnimatorParameterType::Trigger:
      return "Trigger";
  }
  return "?";
}

// Critically damped smoothing towards `target` (the usual "smooth damp" integration).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps `omega` finite. With smoothTime 0.5 and dt 0.25, x is 1 and decay about 0.368,
  // so going from 0 to 10 at rest gives about 2.63 and a velocity of about 14.7. A dt of 0 changes
  // nothing.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  return target + (change + temp) * decay;
}

float ReadProperty(const Transform& t, CurveProperty p) {
  switch (p) {
    case CurveProperty::LocalPositionX:
      return t.LocalPosition().x;
    case CurveProperty::LocalPositionY:
      return t.LocalPosition().y;
    case CurveProperty::LocalPositionZ:
      return t.LocalPosition().z;
    case CurveProperty::LocalScaleX:
      return t.LocalScale().x;
    case CurveProperty::LocalScaleY:
      return t.LocalScale().y;
    case CurveProperty::LocalScaleZ:
      return t.LocalScale().z;
    case CurveProperty::LocalEulerX:
      return t.LocalEulerAngles().x;
    case CurveProperty::LocalEulerY:
      return t.LocalEulerAngles().y;
    case CurveProperty::LocalEulerZ:
      return t.LocalEulerAngles().z;
  }
  return 0;
}

// Relies on the order of `CurveProperty`: positions, scales, then angles, each as X, Y, Z from 0
// on, so that the remainder by 3 is the axis. The other two axes are read and written back
// unchanged.
void WriteProperty(Transform& t, CurveProperty p, float v) {
  const int axis = static_cast<int>(p) % 3;
  if (p <= CurveProperty::LocalPositionZ) {
    Vector3 x = t.LocalPosition();
    x[axis] = v;
    t.SetLocalPosition(x);
  } else if (p <= CurveProperty::LocalScaleZ) {
    Vector3 x = t.LocalScale();
    x[axis] = v;
    t.SetLocalScale(x);
  } else {
    Vector3 x = t.LocalEulerAngles();
    x[axis] = v;
    t.SetLocalEulerAngles(x);
  }
}

}  // namespace

int Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  const int id = static_cast<int>(h);
  // The first name seen for an id stays, even if another name hashes to the same value.
  HashNames().try_emplace(id, name);
  return id;
}

bool Animator::Prepare() {
  AnimatorController* c = controller.Get();
  if (c == nullptr) {
    // Forgetting the controller here makes even the same one start over from its defaults when it
    // is set again.
    prepared_ = false;
    return false;
  }
  if (prepared_ && c->Id() == preparedFor_) return true;
  prepared_ = true;
  preparedFor_ = c->Id();
  // Warnings are once per parameter and controller, so a new controller may warn about the same id
  // again.
  warned_.clear();
  values_.assign(c->Parameters().size(), {});
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const AnimatorParameter& p = c->Parameters()[i];
    values_[i].f = p.defaultFloat;
    values_[i].i = p.defaultInt;
    values_[i].b = p.defaultBool;
  }
  layers_.assign(c->Layers().size(), {});
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    layers_[l].weight = c->Layers()[l].defaultWeight;
    // `Enter` sizes the curve bindings for the default state; the weight set above is left alone
    // by it, here and on later transitions.
    Enter(layers_[l], c->Layers()[l].defaultState);
  }
  return true;
}

// The gate for all parameter access: a null result means the caller does nothing or returns a zero
// value. The pointer goes into `values_` and is good only until the next rebuild, so callers use
// it at once.
Animator::Value* Animator::Param(int id, AnimatorParameterType type, bool triggerOrBool) {
  if (!Prepare()) {
    if (!warnedNoController_) {
      warnedNoController_ = true;
      Log::Warning("[Animator] " + name() + ": no controller is set", this);
    }
    return nullptr;
  }
  const int index = controller->FindParameter(id);
  if (index < 0) {
    if (warned_.insert(id).second)
      Log::Warning("[Animator] " + name() + ": parameter " + NameOf(id) + " does not exist", this);
    return nullptr;
  }
  const AnimatorParameterType actual = controller->Parameters()[index].type;
  // Only `GetBool` passes `triggerOrBool`, so a trigger can be read as a bool but not set through
  // `SetBool`.
  const bool fits =
      actual == type ||
      (triggerOrBool && (actual == AnimatorParameterType::Bool || actual == AnimatorParameterType::Trigger));
  if (!fits) {
    if (warned_.insert(id).second)
      Log::Warning("[Animator] " + name() + ": parameter " + NameOf(id) + " is a " + std::string(TypeText(actual)) +
                       ", not a " + std::string(TypeText(type)),
                   this);
    return nullptr;
  }
  return &values_[index];
}

void Animator::SetFloat(int id, float value) {
  if (Value* v = Param(id, AnimatorParameterType::Float)) {
    v->f = value;
    // A value set at once drops the damping speed; otherwise the next damped call would carry on
    // with the old motion.
    v->velocity = 0;
  }
}

void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
  Value* v = Param(id, AnimatorParameterType::Float);
  if (v == nullptr) return;
  if (dampTime <= 0) {
    v->f = value;
    v->velocity = 0;
    return;
  }
  // The velocity lives in the slot between calls, so damping works only when it is called
  // repeatedly, usually every frame. A negative `deltaTime` counts as 0.
  v->f = SmoothDamp(v->f, value, v->velocity, dampTime, std::max(0.f, deltaTime));
}

float Animator::GetFloat(int id) {
  const Value* v = Param(id, AnimatorParameterType::Float);
  return v != nullptr ? v->f : 0.f;
}

void Animator::SetInteger(int id, int value) {
  if (Value* v = Param(id, AnimatorParameterType::Int)) v->i = value;
}

int Animator::GetInteger(int id) {
  const Value* v = Param(id, AnimatorParameterType::Int);
  return v != nullptr ? v->i : 0;
}

void Animator::SetBool(int id, bool value) {
  if (Value* v = Param(id, AnimatorParameterType::Bool)) v->b = value;
}

bool Animator::GetBool(int id) {
  const Value* v = Param(id, AnimatorParameterType::Bool, true);
  return v != nullptr && v->b;
}

void Animator::SetTrigger(int id) {
  if (Value* v = Param(id, AnimatorParameterType::Trigger)) v->b = true;
}

void Animator::ResetTrigger(int id) {
  if (Value* v = Param(id, AnimatorParameterType::Trigger)) v->b = false;
}

int Animator::layerCount() {
  return Prepare() ? static_cast<int>(layers_.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view layerName) {
  if (!Prepare()) return -1;
  const auto& layers = controller->Layers();
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

float Animator::GetLayerWeight(int layer) {
  if (!Prepare() || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
  // The first layer reports 1 whatever weight is stored for it, matching what `ApplyCurves` uses.
  return layer == 0 ? 1.f : layers_[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!Prepare() || layer < 0 || layer >= static_cast<int>(layers_.size())) {
    Log::Warning("[Animator] " + name() + ": no layer " + std::to_string(layer), this);
    return;
  }
  layers_[layer].weight = Math::Clamp01(weight);
}

std::string Animator::CurrentStateName(int layer) {
  if (!Prepare() || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  return controller->States()[layers_[layer].state].name;
}

float Animator::NormalizedTime(int layer) {
  if (!Prepare() || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
  // The time is not wrapped: 3 seconds in a 2 second clip give 1.5, looping or not.
  return layers_[layer].time / controller->States()[layers_[layer].state].clip.length;
}

void Animator::Enter(LayerState& layer, int state) {
  layer.state = state;
  layer.time = 0;
  // Lets an event at time 0 fire on the first advance, which the open lower end of the event
  // window would otherwise exclude.
  layer.fromStart = true;
  const std::size_t curves = controller->States()[state].clip.curves.size();
  // Bindings belong to the curves of one clip, so every entry, also into the same state, looks its
  // targets up again.
  layer.bound.assign(curves, {});
  layer.boundTried.assign(curves, false);
}

// True when the exit time, if used, has been reached and every condition holds. A transition with
// neither holds at once.
bool Animator::Holds(const AnimatorTransition& t, const LayerState& layer) const {
  const AnimatorState& st = controller->States()[layer.state];
  // With exit time 0.75 and a 2 second clip this passes from 1.5 seconds on, and stays passed in
  // later loops because the time is unwrapped.
  if (t.hasExitTime && layer.time / st.clip.length < t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[c.parameter];
    const AnimatorParameterType type = controller->Parameters()[c.parameter].type;
    const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        ok = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        ok = number > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = number < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        ok = number == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        ok = number != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Triggers are shared by all layers, so one consumed here is already unset when later layers test
// their transitions in the same frame.
void Animator::Take(LayerState& layer, const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions)
    if (controller->Parameters()[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter].b = false;
  Enter(layer, t.to);
}

void Animator::FireEvents(const AnimatorState& state, float from, float to, bool includeStart) {
  const AnimationClip& clip = state.clip;
  if (clip.events.empty() || to < from) return;
  const float length = clip.length;
  // The window excludes `from` and includes `to`, so an event on a frame boundary fires once: at
  // 0.6 it fires in the step 0.5 to 0.6 and not in the next.
  auto passed = [&](float t) { return (t > from || (includeStart && t >= from)) && t <= to; };
  // Copies: an event may release the controller or destroy components.
  std::vector<AnimationEvent> due;
  if (!clip.loop) {
    // A clip that does not loop has nothing left to raise once its end lies behind.
    if (from > length) return;
    for (const auto& e : clip.events)
      if (passed(e.time) && e.time <= length) due.push_back(e);
  } else {
    const int first = static_cast<int>(std::floor(from / length));
    const int last = static_cast<int>(std::floor(to / length));
    // Each cycle shifts the event times by one length. With length 2 and a step from 3.5 to 4.5,
    // cycles 0 to 2 are tried, and an event at 0 falls on 0, 2 and 4; only 4 passes.
    for (int cycle = std::max(first - 1, 0); cycle <= last; ++cycle)
      for (const auto& e : clip.events)
        if (passed(static_cast<float>(cycle) * length + e.time)) due.push_back(e);
  }
  if (due.empty()) return;
  const AnimationSystem* system = Engine::Current().FindSystem<AnimationSystem>();
  const TypeRegistry& registry = system != nullptr ? system->Registry() : TypeRegistry::Global();
  Ref<Animator> self(this);
  const ObjectId playing = controller.Id();
  // Copied before the first call, since `state` belongs to the controller, which a handler may
  // release.
  const std::string stateName = state.name;
  const std::string source = controller->SourceName().empty() ? controller->Key() : controller->SourceName();
  for (const AnimationEvent& e : due) {
    // Events still due are dropped once a handler has destroyed the animator or changed its
    // controller.
    if (!self || gameObject() == nullptr || !controller || !(controller.Id() == playing)) return;
    // Handlers may add or remove components, so the loop runs over weak references, collected anew
    // for each event.
    std::vector<Ref<Component>> components;
    for (Component* c : gameObject()->Components()) components.emplace_back(c);
    bool received = false;
    for (const Ref<Component>& ref : components) {
      Component* comp = ref.Get();
      if (comp == nullptr) continue;
      const TypeInfo* type = registry.TypeOf(*comp);
      const MethodBinding* method = type != nullptr ? registry.FindMethod(*type, e.function) : nullptr;
      if (method == nullptr) continue;
      // Set before the call, so that a handler that fails is not also reported as missing.
      received = true;
      // A bad argument fails as a content error naming the file and the event's path.
      LoggedCall(
          [&] {
            ReadContext ctx(registry, source);
            auto scope = ctx.Enter(e.path);
            auto call = method->bind(e.arg.get(), ctx);
            call(*comp);
          },
          [&] { return "[Animator] clip event \"" + e.function + "\" failed"; }, self);
      // Nothing of this object may be touched after its destruction, not even for the message
      // below.
      if (!self) return;
    }
    if (!received)
      Log::Error(
          "[Animator] " + name() + ": clip event \"" + e.function + "\" of state \"" + stateName + "\" has no receiver",
          this);
  }
}

void Animator::ApplyCurves(int layerIndex, LayerState& layer) {
  const AnimatorState& st = controller->States()[layer.state];
  const AnimationClip& clip = st.clip;
  if (clip.curves.empty()) return;
  float t = std::max(layer.time, 0.f);
  // At 5 seconds a 2 second clip is sampled at 1 when it loops and at 2, its last pose, when it
  // does not.
  t = clip.loop ? std::fmod(t, clip.length) : std::min(t, clip.length);
  const float weight = layerIndex == 0 ? 1.f : layer.weight;
  if (weight <= 0) return;
  for (std::size_t k = 0; k < clip.curves.size(); ++k) {
    const ClipCurve& curve = clip.curves[k];
    // The lookup happens once per state entry, so a missing path warns once, and an object added
    // there later is picked up at the next entry.
    if (!layer.boundTried[k]) {
      layer.boundTried[k] = true;
      Transform* found = curve.path.empty() ? transform() : transform()->Find(curve.path);
      if (found == nullptr)
        Log::Warning("[Animator] " + name() + ": state \"" + st.name + "\" animates \"" + curve.path +
                         "\", which is not below the animator",
                     this);
      layer.bound[k] = found;
    }
    Transform* target = layer.bound[k].Get();
    if (target == nullptr) continue;
    const float value = curve.curve.Evaluate(t);
    const float current = ReadProperty(*target, curve.property);
    const bool angle = curve.property >= CurveProperty::LocalEulerX;
    // Angles blend the short way round: from 350 to 10 at weight 0.5 the difference is 20 and the
    // result 360, where plain blending would give 180. The starting value includes what lower
    // layers wrote this frame.
    const float blended = weight >= 1 ? value
                          : angle     ? current + Math::DeltaAngle(current, value) * weight
                                      : current + (value - current) * weight;
    WriteProperty(*target, curve.property, blended);
  }
}

void Animator::Evaluate(float dt) {
  if (!Prepare()) return;
  Ref<Animator> self(this);
  const ObjectId playing = preparedFor_;
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    const AnimatorState& st = controller->States()[layers_[l].state];
    const float from = layers_[l].time;
    layers_[l].time += dt * speed * st.speed;
    const bool fromStart = layers_[l].fromStart;
    // Cleared before the events run; the copy above still tells `FireEvents` about the start.
    layers_[l].fromStart = false;
    FireEvents(st, from, layers_[l].time, fromStart);
    // An event may have destroyed the animator or swapped its controller.
    if (!self || !Prepare() || !(preparedFor_ == playing)) return;
    LayerState& layer = layers_[l];
    const AnimatorLayer& def = controller->Layers()[l];
    bool taken = false;
    // Transitions from any state come before the state's own, and in both lists the first that
    // holds wins. They are tested after the events, so a parameter set by a handler counts in the
    // same frame.
    for (const auto& t : def.anyStateTransitions) {
      if (t.to == layer.state && !t.canTransitionToSelf) continue;
      if (Holds(t, layer)) {
        Take(layer, t);
        taken = true;
        break;
      }
    }
    if (!taken) {
      for (const auto& t : controller->States()[layer.state].transitions) {
        if (Holds(t, layer)) {
          Take(layer, t);
          break;
        }
      }
    }
    // After a transition this writes the new clip at time 0; time left over from the old state is
    // not carried across.
    ApplyCurves(static_cast<int>(l), layer);
  }
}

void Animator::OnEnable() {
  Engine::Current().System<AnimationSystem>().Register(this);
}

void Animator::OnDisable() {
  // Disabling may happen while the engine is going away, so a missing engine or system is passed
  // over and none is asked for.
  if (Engine* e = Engine::TryCurrent())
    if (auto* system = e->FindSystem<AnimationSystem>()) system->Unregister(this);
}

}  // namespace dreeve
