#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Task.h"
#include "game/contracts/IGetMaterialsInteraction.h"
#include "game/contracts/IPlayerCharacterBrain.h"
#include "game/contracts/IPlayerInteractionComponent.h"
#include "game/contracts/IPlayerToolDamageComponent.h"
#include "game/contracts/ITargetForEnemy.h"
#include "game/contracts/IWeaponView.h"
#include "game/contracts/WeaponData.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/foundation/injection/IAssetProvider.h"
#include "game/player/CharacterState.h"
#include "game/player/IInputService.h"
#include "game/player/IUpdateReceiver.h"
#include "game/player/PlayerTargetSelector.h"
#include "game/player/ToolsDisplayer.h"

namespace dreeve {
class TypeRegistry;
}

namespace Player {

/// The component on the player's object that decides, frame by frame, what the character does:
/// it ticks the regenerating hit points, walks where the input service points, shows the weapon
/// and fires at a selected enemy in the aim cone after a short aiming delay, hides the weapon
/// when nothing is selected, and otherwise asks the interaction component for something to mine.
/// It owns the held weapon view (at most one) and reloads its projectiles when the view reports
/// a recharge. Enemies see the player through its `Combat::ITargetForEnemy` side, which is also
/// its `IHaveHealth`.
///
/// Lifecycle: before the first `Construct` the state has no hit-point model, so the character
/// counts as dead and the loop does nothing. `Construct` may run more than once (the level
/// injects the player twice); each run attaches a new model, adds one more weapon-changed
/// handler and reloads the current weapon. Every subscription ends when the brain is destroyed;
/// its asynchronous routines are bound to its object and end without effect once it is gone.
class PlayerCharacterBrain : public dreeve::Component, public IPlayerCharacterBrain, public Combat::ITargetForEnemy {
 public:
  /// Seconds by which a shot defers the next look for something to mine.
  static constexpr float INTERACTION_DELAY = 0.1f;
  /// Seconds of aiming before the first shot at a newly selected target.
  static constexpr float AIMING_DELAY = 0.35f;
  /// Seconds between two regeneration steps of the hit-point model.
  static constexpr float REGEN_HP_INTERVAL = 0.5f;

  /// The equipped weapon (a catalog asset); may be empty. Content: the starting weapon.
  dreeve::Ref<Combat::WeaponData> currentWeapon;
  int hpMax = 0;
  /// The two hand sockets for the weapon view.
  dreeve::Ref<dreeve::Transform> WeaponRightHandTransform;
  dreeve::Ref<dreeve::Transform> WeaponLeftHandTransform;
  /// Seconds without regeneration after a hit.
  float regenHpCooldown = 0;
  /// Share of `hpMax` regenerated per step.
  float regenHpPercent = 0;
  dreeve::Ref<CharacterState> state;
  dreeve::Ref<PlayerTargetSelector> TargetSelector;
  dreeve::Ref<Mining::IPlayerInteractionComponent> InteractionComponent;
  dreeve::Ref<Mining::IPlayerToolDamageComponent> toolDamageComponent;
  dreeve::Ref<Mining::IGetMaterialsInteraction> getMaterialsInteraction;
  dreeve::Ref<ToolsDisplayer> toolsDisplayer;

  /// The injection method. The services are global and must outlive the brain. May run again;
  /// see the class comment.
  void Construct(IInputService* inputService, TolvarGames::Command::Interfaces::ICommandRunner* commandRunner,
                 Foundation::IAssetProvider* assetProvider);

  // ICharacterBrain
  ICharacterState* State() override { return state.Get(); }
  dreeve::GameObject* SceneObject() override { return gameObject(); }
  /// False freezes everything but regeneration.
  void SetBrainEnabled(bool active) override { brainActivated = active; }

  // IWeaponedCharacterBrain
  /// A weapon is equipped, its cooldown has run out and no mining swing runs.
  bool CanStartAttack() override;
  /// Fires once at the selected target; called by the frame loop.
  void StartAttack() override;
  Combat::WeaponData* EquippedWeapon() override { return currentWeapon.Get(); }
  /// Makes `weaponData` (may be null) current and loads its view, unless it already is current
  /// and `forced` is false. Fire and forget; the view arrives in a later frame.
  void ChangeCurrentWeapon(Combat::WeaponData* weaponData, bool forced) override;
  void ChangeCurrentWeapon(Combat::WeaponData* weaponData) override { ChangeCurrentWeapon(weaponData, false); }

  // IPlayerCharacterBrain
  void StartMine(const TolvarGame::Balance::Halvern::ToolObjectAsset& toolForMining) override;

  // ITargetForEnemy / IHaveHealth
  std::shared_ptr<IHealthBehaviour> HealthBehaviour() const override;
  dreeve::Vector3 Position() override { return transform()->Position(); }
  /// True while the state is not dead.
  bool CanSelected() override;
  /// Forwards to the state's `ApplyDamage` (nothing without a state).
  void ApplyDamage(int damage) override;
  /// The same; the position is not used.
  void ApplyDamage(int damageValue, dreeve::Vector3 position);

  /// The held weapon view, or null. For the current call only.
  Combat::IWeaponView* InstancedWeaponView() const { return instancedWeaponView.Get(); }
  bool BrainActivated() const { return brainActivated; }
  float AttackCooldown() const { return attackCooldown; }
  float AimingCooldown() const { return aimingCooldown; }
  float StartInteractionDelay() const { return startInteractionDelay; }
  /// How many per-frame receivers the brain ticks (one per `Construct`).
  std::size_t UpdateReceiverCount() const { return updateReceivers.size(); }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  template <class T>
  using Ref = dreeve::Ref<T>;

  void Tick(float deltaTime);
  void InitializeComponents();
  void SetWeaponEnabled(bool enabled);
  dreeve::Task<void> WeaponChangedHandler(Ref<Combat::WeaponData> weaponData, bool forced);
  dreeve::Task<void> RechargeCurrentWeapon();

  std::vector<std::shared_ptr<IUpdateReceiver>> updateReceivers;
  Ref<Combat::IWeaponView> instancedWeaponView;
  float attackCooldown = 0;
  float startInteractionDelay = 0;
  float aimingCooldown = 0;
  bool brainActivated = true;
  /// Counts weapon changes, so that a view load overtaken by a later change is recognised.
  unsigned weaponChangeCount = 0;
  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner = nullptr;
  IInputService* inputService = nullptr;
  Foundation::IAssetProvider* assetProvider = nullptr;
  std::vector<dreeve::Subscription> weaponChangedSubscriptions;
};

}  // namespace Player
