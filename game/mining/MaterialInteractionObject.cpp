/*
 * Carries one material piece through repeated borrows. Construct opens a borrow under a new
 * generation number, Claim and MarkReleased each succeed at most once within it, and the shrink
 * callback checks number and flags before it raises the handler. Collider and view are both
 * optional and are switched together by SetInteractive. A scene-placed piece gets its state in
 * Awake instead, without a Construct.
 */
#include "game/mining/MaterialInteractionObject.h"

#include <utility>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Mining {

void MaterialInteractionObject::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<MaterialInteractionObject>("MaterialInteractionObject")
      .Field("targetCollider", &MaterialInteractionObject::targetCollider)
      .Field("view", &MaterialInteractionObject::view)
      .Field("defaultBalanceObject", &MaterialInteractionObject::defaultBalanceObject)
      .Field("defaultBalanceValue", &MaterialInteractionObject::defaultBalanceValue)
      .Min(1);
}

// A pooled piece has no default material and leaves at once, waiting for Construct. Otherwise
// canDestroy marks the piece as scene-owned until a Construct clears it.
void MaterialInteractionObject::Awake() {
  TolvarGame::Balance::Halvern::MaterialObjectAsset* asset = defaultBalanceObject.Get();
  if (asset == nullptr) return;
  state = MaterialInteractionObjectState{asset->Value(), defaultBalanceValue};
  SetInteractive(true);
  canDestroy = true;
}

void MaterialInteractionObject::Construct(MaterialInteractionObjectState newState, Handler onDisappearAnimationEnded,
                                          bool isInteractive) {
  // Numbers captured in earlier borrows stop matching from here. The counter is unsigned and wraps
  // to 0 after its maximum, so compare generations for equality, not for order.
  ++generation;
  claimed = false;
  released = false;
  state = std::move(newState);
  OnDisappearAnimationEnded = std::move(onDisappearAnimationEnded);
  SetInteractive(isInteractive);
  canDestroy = false;
}

void MaterialInteractionObject::Construct(std::shared_ptr<TolvarGame::Balance::Halvern::MaterialObject> balanceObject,
                                          int units, Handler onDisappearAnimationEnded, bool isInteractive) {
  Construct(MaterialInteractionObjectState{std::move(balanceObject), units}, std::move(onDisappearAnimationEnded),
            isInteractive);
}

void MaterialInteractionObject::SetInteractive(bool value) {
  if (dreeve::Collider* collider = targetCollider.Get()) collider->SetEnabled(value);
  if (MaterialInteractionObjectView* v = view.Get()) v->PlayInteractionAnimation(value);
}

void MaterialInteractionObject::SetDisappear() {
  SetInteractive(false);
  MaterialInteractionObjectView* v = view.Get();
  if (v == nullptr) return;
  // The callback holds a ref and the borrow number instead of `this`, because the piece may be
  // destroyed or lent again before the shrink ends.
  dreeve::Ref<MaterialInteractionObject> self(this);
  const unsigned borrow = generation;
  v->PlayDisappearAnimation([self, borrow] {
    MaterialInteractionObject* piece = self.Get();
    // A shrink that outlived its borrow, or a piece a pickup took meanwhile, is no longer this
    // piece's expiry.
    if (piece == nullptr || piece->generation != borrow || piece->released || piece->claimed) return;
    if (piece->OnDisappearAnimationEnded) {
      Handler handler = piece->OnDisappearAnimationEnded;  // the handler may start a new borrow
      handler(*piece);
    }
  });
}

void MaterialInteractionObject::DestroyIfCan() {
  if (canDestroy) dreeve::Destroy(gameObject());
}

// The pointer leads into the shared record, so it is good only while something holds that record;
// copy the id before a Construct can replace the state.
const std::string* MaterialInteractionObject::BalanceId() const {
  return state.BalanceObject ? &state.BalanceObject->Id() : nullptr;
}

// There is no way to undo a claim within a borrow: only Construct clears the two flags.
bool MaterialInteractionObject::Claim() {
  if (claimed || released) return false;
  claimed = true;
  return true;
}

bool MaterialInteractionObject::MarkReleased() {
  if (released) return false;
  released = true;
  return true;
}

// The old move is killed before the new one is stored, so that two tweens do not pull the same
// transform.
void MaterialInteractionObject::SetMotion(dreeve::Tween next) {
  motion.Kill();
  motion = std::move(next);
}

// The view is handled separately because its tilt and shrink run on its own transform, which a
// kill on the piece's transform is not asked to cover.
void MaterialInteractionObject::KillTweens() {
  motion.Kill();
  dreeve::Tweens::Kill(transform());
  if (MaterialInteractionObjectView* v = view.Get()) {
    v->KillTweens();
    dreeve::Tweens::Kill(v->transform());
  }
}

}  // namespace Mining
