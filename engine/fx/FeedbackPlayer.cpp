/*
 * Runs a scale pulse on a transform as a small state machine driven by the effects system. Playing
 * stores the resting scale, each advance computes the scale afresh from that stored value, and
 * stopping writes it back. Since no step builds on the previous frame's scale, rounding errors
 * don't accumulate.
 */
#include "engine/fx/FeedbackPlayer.h"

#include <cmath>
#include <numbers>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/fx/EffectsSystem.h"

namespace dreeve {

void FeedbackPlayer::RegisterContentTypes(TypeRegistry& registry) {
  registry.RegisterComponent<FeedbackPlayer>("FeedbackPlayer")
      .Field("duration", &FeedbackPlayer::duration)
      .Min(0)
      .Field("pulseScale", &FeedbackPlayer::pulseScale)
      .Min(0)
      .Field("target", &FeedbackPlayer::target)
      .Method("PlayFeedbacks", &FeedbackPlayer::PlayFeedbacks)
      .Method("StopFeedbacks", &FeedbackPlayer::StopFeedbacks);
}

Transform* FeedbackPlayer::Target() const {
  Transform* t = target.Get();
  return t != nullptr ? t : transform();
}

void FeedbackPlayer::PlayFeedbacks() {
  Transform* t = Target();
  if (t == nullptr) return;
  // The resting scale is taken when a pulse starts from rest; a restart keeps it, so a pulse
  // restarted at its peak does not grow the target for good.
  if (!playing_) restScale_ = t->LocalScale();
  playing_ = true;
  elapsed_ = 0.f;
  ++playCount_;
  Apply();
}

void FeedbackPlayer::StopFeedbacks() {
  if (!playing_) return;
  playing_ = false;
  elapsed_ = 0.f;
  if (Transform* t = Target()) t->SetLocalScale(restScale_);
}

void FeedbackPlayer::Advance(float dt) {
  // Written as !(dt > 0) so that NaN is rejected together with zero and negative steps.
  if (!playing_ || !(dt > 0.f) || !std::isfinite(dt)) return;
  elapsed_ += dt;
  if (elapsed_ >= duration) {
    // Ending through StopFeedbacks restores the exact resting scale instead of the sine's last
    // sample.
    StopFeedbacks();
    return;
  }
  Apply();
}

void FeedbackPlayer::Apply() {
  Transform* t = Target();
  if (t == nullptr) return;
  // With duration 0.2 and pulseScale 1.1, 0.05 seconds in gives share 0.25 and a factor of about
  // 1.07, and 0.1 seconds gives the peak of 1.1. A zero duration uses share 1, where the sine is
  // practically 0, so the target stays at rest until the next advance ends the pulse.
  const float share = duration > 0.f ? elapsed_ / duration : 1.f;
  const float factor = 1.f + (pulseScale - 1.f) * std::sin(std::numbers::pi_v<float> * share);
  t->SetLocalScale(restScale_ * factor);
}

void FeedbackPlayer::OnEnable() {
  Engine::Current().System<EffectsSystem>().Register(this);
}

void FeedbackPlayer::OnDisable() {
  // Stopped before unregistering, since no further advance would bring the target back to rest.
  StopFeedbacks();
  if (Engine* e = Engine::TryCurrent()) e->System<EffectsSystem>().Unregister(this);
}

}  // namespace dreeve
