#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/foundation/components/IOverlapExit.h"
#include "game/foundation/pools/IPooledObject.h"
#include "game/game_data/MaterialObject.h"
#include "game/mining/MaterialInteractionObjectState.h"
#include "game/mining/MaterialInteractionObjectView.h"

namespace dreeve {
class TypeRegistry;
}

namespace Mining {

/// A material piece: the small object lying on the ground that carries units of one material.
/// Pooled pieces are borrowed from their pool by the material factory and handed back once, after
/// their pickup or their expiry; a piece placed directly in a scene (`defaultBalanceObject` set)
/// is collectable from its creation and destroyed after its pickup.
///
/// Each borrow (`Construct`) has a generation of its own. A pickup claims the piece for the rest of
/// the borrow (`Claim`); the release of the borrow is recorded (`MarkReleased`), so that whatever
/// still refers to an older borrow (a jump, a shrink, an expiry, a second release) can tell that it
/// no longer concerns this piece. Main thread only.
class MaterialInteractionObject : public dreeve::Component,
                                  public Foundation::IOverlapExit,
                                  public Foundation::IPooledObject {
 public:
  using Handler = std::function<void(MaterialInteractionObject&)>;

  /// Raised with the piece when its shrink-out has ended; set by the factory at every borrow.
  Handler OnDisappearAnimationEnded;
  /// The collider the player's pickup sensor finds.
  dreeve::Ref<dreeve::Collider> targetCollider;
  dreeve::Ref<MaterialInteractionObjectView> view;
  /// Set only on pieces placed in a scene: their material and units (at least 1).
  dreeve::Ref<TolvarGame::Balance::Halvern::MaterialObjectAsset> defaultBalanceObject;
  int defaultBalanceValue = 1;

  /// Starts a borrow: sets the state and the disappear handler, collectable or not, not claimed,
  /// not released, pooled after pickup.
  void Construct(MaterialInteractionObjectState state, Handler onDisappearAnimationEnded, bool isInteractive);
  void Construct(std::shared_ptr<TolvarGame::Balance::Halvern::MaterialObject> balanceObject, int units,
                 Handler onDisappearAnimationEnded, bool isInteractive);

  /// Switches the collider and plays the tilt (true) or the tilt back (false).
  void SetInteractive(bool value);
  /// Not collectable any more; shrinks out, then raises `OnDisappearAnimationEnded` unless the
  /// borrow has ended or the piece was claimed meanwhile.
  void SetDisappear();
  /// Destroys a scene-placed piece (at the end of the frame); nothing for a pooled one.
  void DestroyIfCan();

  const MaterialInteractionObjectState& State() const { return state; }
  /// The id of the carried material, or null without a record.
  const std::string* BalanceId() const;
  bool CanDestroy() const { return canDestroy; }

  /// The borrow's number; it moves on at every `Construct`.
  unsigned Generation() const { return generation; }
  /// Claims the piece for a pickup; false when it is claimed or released already in this borrow.
  bool Claim();
  bool IsClaimed() const { return claimed; }
  /// Records the release of this borrow; false when it was recorded already.
  bool MarkReleased();
  bool IsReleased() const { return released; }
  /// The piece's current move (its jump or its flight); a move set later replaces and kills it.
  void SetMotion(dreeve::Tween motion);
  /// Kills the piece's move, the tweens of its transform and those of its view, without their
  /// completions. Done when the borrow ends.
  void KillTweens();

  void OnExit() override {}
  void OnReleaseToPool() override {}

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void Awake() override;

 private:
  MaterialInteractionObjectState state;
  dreeve::Tween motion;
  unsigned generation = 0;
  bool canDestroy = false;
  bool claimed = false;
  bool released = false;
};

}  // namespace Mining
