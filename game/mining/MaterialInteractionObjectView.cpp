/*
 * Gives a material piece its tilt, spin and shrink. The tilt and the shrink are tweens, one stored
 * for each kind, while the spin is done frame by frame in Update. The isInteractive flag links
 * them: it is set by the completion of the tilt, not by the request, so tween and spin do not
 * write the rotation at the same time.
 */
#include "game/mining/MaterialInteractionObjectView.h"

#include <utility>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"

namespace Mining {

void MaterialInteractionObjectView::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<MaterialInteractionObjectView>("MaterialInteractionObjectView")
      .Field("initRotation", &MaterialInteractionObjectView::initRotation)
      .Field("initLocalScale", &MaterialInteractionObjectView::initLocalScale)
      .Field("rotationAxis", &MaterialInteractionObjectView::rotationAxis)
      .Field("rotationSpeed", &MaterialInteractionObjectView::rotationSpeed)
      .Field("tiltAngle", &MaterialInteractionObjectView::tiltAngle)
      .Field("tiltDuration", &MaterialInteractionObjectView::tiltDuration)
      .Min(0)
      .Field("disappearDuration", &MaterialInteractionObjectView::disappearDuration)
      .Min(0);
}

// A reused piece may come back shrunk to zero or still turned. Clearing the flag also keeps the
// next request to tilt from being dismissed as no change.
void MaterialInteractionObjectView::OnEnable() {
  transform()->SetRotation(initRotation);
  transform()->SetLocalScale(initLocalScale);
  isInteractive = false;
}

void MaterialInteractionObjectView::Update() {
  if (!isInteractive) return;
  dreeve::Transform* t = transform();
  // Multiplying from the left turns the piece about the world axis, which keeps its tilt. At 90
  // degrees per second a frame of 0.02 s adds 1.8 degrees.
  t->SetRotation(dreeve::Math::AngleAxis(rotationSpeed * dreeve::Time::deltaTime(), rotationAxis) * t->Rotation());
}

void MaterialInteractionObjectView::PlayInteractionAnimation(bool value) {
  if (value == isInteractive) return;
  rotationTween.Kill();
  if (value) {
    // The tilt already turns about y at the spin's speed: 90 * 0.5 gives 45 degrees over the half
    // second. With the linear ease, the spin then carries on without a jump in speed.
    const dreeve::Vector3 tilt(tiltAngle, rotationSpeed * tiltDuration, 0.f);
    dreeve::Ref<MaterialInteractionObjectView> self(this);
    rotationTween = dreeve::DORotate(transform(), tilt, tiltDuration)
                        .SetEase(dreeve::Ease::Linear)
                        .SetLink(gameObject())
                        .OnComplete([self] {
                          if (MaterialInteractionObjectView* view = self.Get()) view->isInteractive = true;
                        });
  } else {
    // Cleared at once rather than on completion, or Update would keep spinning against the tween
    // that turns the piece back.
    isInteractive = false;
    rotationTween = dreeve::DORotate(transform(), dreeve::Vector3(0.f), tiltDuration)
                        .SetEase(dreeve::Ease::Linear)
                        .SetLink(gameObject());
  }
}

// A shrink still running is killed first, so only the latest completion can run.
void MaterialInteractionObjectView::PlayDisappearAnimation(std::function<void()> completion) {
  scaleTween.Kill();
  scaleTween = dreeve::DOScale(transform(), dreeve::Vector3(0.f), disappearDuration)
                   .SetEase(dreeve::Ease::Linear)
                   .SetLink(gameObject())
                   .OnComplete(std::move(completion));
}

// The spin is not a tween and goes on if it was running; PlayInteractionAnimation(false) or the
// next enabling stops it.
void MaterialInteractionObjectView::KillTweens() {
  rotationTween.Kill();
  scaleTween.Kill();
}

}  // namespace Mining
