/*
 * Plays a chest's visuals in two timed phases, open and hide. `PlayOpenAnimation` drives them,
 * while `Chest::StartOpenAnimation` waits for their sum separately before destroying the object,
 * so both must use the same two lengths.
 */
#include "game/treasure/ChestView.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tween/TransformTweens.h"

namespace Treasure {

int ChestView::isOpenedAnimationId() {
  // Hashed once, on the first call, and reused afterwards.
  static const int id = dreeve::Animator::StringToHash("IsOpened");
  return id;
}

void ChestView::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<ChestView>("ChestView")
      .Field("openAnimationLenghtMilliseconds", &ChestView::openAnimationLenghtMilliseconds)
      .Min(0)
      .Field("hideAnimationLenghtMilliseconds", &ChestView::hideAnimationLenghtMilliseconds)
      .Min(0)
      .Field("animator", &ChestView::animator)
      .Field("openChestVfx", &ChestView::openChestVfx)
      .Field("groundedVfx", &ChestView::groundedVfx);
}

dreeve::Task<> ChestView::PlayOpenAnimation() {
  co_await dreeve::BindTo(this);
  PlayOpenVFX();
  if (dreeve::Animator* a = animator.Get()) a->SetBool(isOpenedAnimationId(), true);
  co_await dreeve::DelayMs(openAnimationLenghtMilliseconds);
  // The tween takes seconds: with 500 ms open and 250 ms hide, the shrink starts at 500 ms, lasts
  // 0.25 s and ends at 750 ms, the value of `TotalAnimationDelay`.
  dreeve::DOScale(transform(), dreeve::Vector3(0.f),
                  static_cast<float>(hideAnimationLenghtMilliseconds) * MILLISECONDS_TO_SECONDS);
}

void ChestView::PlayOpenVFX() {
  if (dreeve::ParticleSystem* vfx = openChestVfx.Get()) vfx->Play(true);
}

void ChestView::PlayGroundedVfx() {
  if (dreeve::ParticleSystem* vfx = groundedVfx.Get()) vfx->Play(true);
}

}  // namespace Treasure
