/*
 * Builds tween cores, registers them with the current engine's manager and wraps them in the
 * handles callers keep. Creating a tween reads nothing: the startup callback takes the start value
 * later and shares it with the apply callback through a heap cell that both lambdas hold.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"

namespace dreeve {

TweenManager& Tweens::Manager() {
  return Engine::Current().System<TweenManager>();
}

std::shared_ptr<detail::TweenCore> Tweens::NewTweener(float duration, std::function<void(detail::TweenCore&)> startup,
                                                      std::function<void(detail::TweenCore&, float)> apply) {
  TweenManager& m = Manager();
  auto core = std::make_shared<detail::TweenCore>(detail::TweenCore::Kind::Tweener);
  // A negative or NaN duration fails the comparison and becomes 0.
  core->duration = duration > 0 ? duration : 0.f;
  core->ease = m.defaultEase;
  core->startup = std::move(startup);
  core->apply = std::move(apply);
  m.Add(core);
  return core;
}

Tween Tweens::ToAlpha(std::function<Color()> getter, std::function<void(const Color&)> setter, float endAlpha,
                      float duration) {
  auto start = std::make_shared<float>(0.f);
  auto core = NewTweener(
      duration, [start, getter](detail::TweenCore&) { *start = getter().a; },
      [start, getter, setter, endAlpha](detail::TweenCore& c, float eased) {
        const float to = c.relative ? *start + endAlpha : endAlpha;
        Color v = getter();
        // From 0.2 to 0.8, eased 0.5 gives 0.5; in relative mode the target is 1.0 and the result
        // 0.6.
        v.a = *start + (to - *start) * eased;
        if (c.snapping) v.a = std::round(v.a);
        setter(v);
      });
  return Tween(core);
}

Sequence Tweens::MakeSequence() {
  TweenManager& m = Manager();
  auto core = std::make_shared<detail::TweenCore>(detail::TweenCore::Kind::Sequence);
  core->ease = m.defaultEase;
  m.Add(core);
  return Sequence(core);
}

int Tweens::Kill(const Object* target, bool complete) {
  if (target == nullptr) return 0;
  // Unlike Manager(), this path accepts a missing engine or manager and answers 0.
  Engine* e = Engine::TryCurrent();
  if (e == nullptr) return 0;
  TweenManager* m = e->FindSystem<TweenManager>();
  return m != nullptr ? m->KillTarget(target->Id(), complete) : 0;
}

}  // namespace dreeve
