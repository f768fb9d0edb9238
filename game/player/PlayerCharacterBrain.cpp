#include "game/player/PlayerCharacterBrain.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/di/InjectionRegistry.h"
#include "game/contracts/IProjectile.h"
#include "game/contracts/ProjectileHelpers.h"
#include "game/game_data/BalanceEnums.h"
#include "game/player/PlayerCharacterAnimator.h"
#include "game/player/RegenHealthBehaviour.h"

namespace Player {

namespace {

using TolvarGames::Command::Interfaces::ICommandRunner;

/// True when `target` is set and its state lives.
bool IsLive(Combat::IEnemyCharacterBrain* target) {
  ICharacterState* targetState = target != nullptr ? target->State() : nullptr;
  return targetState != nullptr && !targetState->IsDead();
}

/// Instantiates the weapon view for `owner`. Not bound to the owner, so that a view which
/// arrives after the owner is gone is released here instead of lying ownerless in the scene. A
/// template without a `WeaponView` on its root is released too and fails naming the template.
/// The provider is held by handle: when it went (with the global scope) during the wait, such a
/// view is destroyed instead.
dreeve::Task<Combat::IWeaponView*> LoadWeaponView(dreeve::Ref<Foundation::IAssetProvider> assetProvider,
                                                  std::string key, dreeve::Ref<dreeve::Component> owner) {
  dreeve::GameObject* instance = co_await assetProvider->InstantiateAsyncObject(key, dreeve::Vector3(0.f));
  if (instance == nullptr) co_return nullptr;
  auto* view = instance->GetComponent<Combat::IWeaponView>();
  if (view == nullptr || !owner) {
    if (Foundation::IAssetProvider* provider = assetProvider.Get()) {
      provider->ReleaseInstance(instance);
    } else {
      dreeve::Destroy(instance);
    }
    if (view == nullptr)
      throw std::runtime_error("the template '" + key + "' of \"WeaponPrefabReference\" has no WeaponView on its root");
    co_return nullptr;
  }
  co_return view;
}

}  // namespace

void PlayerCharacterBrain::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<PlayerCharacterBrain>("PlayerCharacterBrain")
      .Field("currentWeapon", &PlayerCharacterBrain::currentWeapon)
      .Field("hpMax", &PlayerCharacterBrain::hpMax)
      .Min(0)
      .Field("WeaponRightHandTransform", &PlayerCharacterBrain::WeaponRightHandTransform)
      .Field("WeaponLeftHandTransform", &PlayerCharacterBrain::WeaponLeftHandTransform)
      .Field("regenHpCooldown", &PlayerCharacterBrain::regenHpCooldown)
      .Min(0)
      .Field("regenHpPercent", &PlayerCharacterBrain::regenHpPercent)
      .Min(0)
      .Field("state", &PlayerCharacterBrain::state)
      .Field("TargetSelector", &PlayerCharacterBrain::TargetSelector)
      .Field("InteractionComponent", &PlayerCharacterBrain::InteractionComponent)
      .Field("toolDamageComponent", &PlayerCharacterBrain::toolDamageComponent)
      .Field("getMaterialsInteraction", &PlayerCharacterBrain::getMaterialsInteraction)
      .Field("toolsDisplayer", &PlayerCharacterBrain::toolsDisplayer);
}

void PlayerCharacterBrain::Construct(IInputService* input, ICommandRunner* runner,
                                     Foundation::IAssetProvider* provider) {
  inputService = input;
  commandRunner = runner;
  assetProvider = provider;
  InitializeComponents();
  if (inputService != nullptr) {
    Ref<PlayerCharacterBrain> self(this);
    weaponChangedSubscriptions.push_back(inputService->OnWeaponChanged().Subscribe([self](Combat::WeaponData* weapon) {
      if (PlayerCharacterBrain* brain = self.Get())
        brain->WeaponChangedHandler(Ref<Combat::WeaponData>(weapon), false).Forget();
    }));
  }
  WeaponChangedHandler(currentWeapon, true).Forget();
}

void PlayerCharacterBrain::InitializeComponents() {
  auto model = std::make_shared<RegenHealthBehaviour>(hpMax, regenHpPercent, regenHpCooldown, REGEN_HP_INTERVAL);
  updateReceivers.push_back(model);
  if (CharacterState* characterState = state.Get()) characterState->Initialize(model);
  if (Mining::IGetMaterialsInteraction* pickup = getMaterialsInteraction.Get()) pickup->Initialize(this, commandRunner);
}

void PlayerCharacterBrain::Update() {
  Tick(dreeve::Time::deltaTime());
}

void PlayerCharacterBrain::Tick(float deltaTime) {
  // Regeneration runs before every test below, so it goes on while the brain is switched off.
  for (const auto& receiver : updateReceivers) receiver->OnUpdate(deltaTime);

  CharacterState* characterState = state.Get();
  if (characterState == nullptr || characterState->IsDead() || !brainActivated) return;

  const dreeve::Vector3 direction = inputService != nullptr ? inputService->MovementDirection() : dreeve::Vector3(0.f);
  if (glm::length(direction) > 0.f) {
    if (ICharacterMovement* movement = characterState->Movement()) movement->MoveTowards(direction);
  }

  PlayerTargetSelector* selector = TargetSelector.Get();
  if (CanStartAttack() && selector != nullptr && selector->TargetInAngle()) {
    SetWeaponEnabled(true);
    if (aimingCooldown > 0) {
      aimingCooldown -= deltaTime;
    } else {
      StartAttack();
      startInteractionDelay = INTERACTION_DELAY;
    }
    return;
  }

  characterState->SetAttack(false);
  if (attackCooldown > 0) {
    attackCooldown -= deltaTime;
    // While the weapon cools down and its target lives, nothing else happens.
    if (selector != nullptr && IsLive(selector->Target().Get())) return;
  }

  // A dead target that is still selected hides nothing and keeps the aiming time.
  if (selector == nullptr || !selector->HasTarget()) {
    SetWeaponEnabled(false);
    aimingCooldown = AIMING_DELAY;
  }

  if (startInteractionDelay > 0) {
    startInteractionDelay -= deltaTime;
  } else if (characterState->CanStartAction()) {
    if (Mining::IPlayerInteractionComponent* interaction = InteractionComponent.Get())
      interaction->CheckForInteractables(*this);
  }
}

void PlayerCharacterBrain::OnDestroy() {
  weaponChangedSubscriptions.clear();
  // The brain owns its held view; one that hangs outside the player's hierarchy would outlive it.
  // The asset provider may be gone already (at shutdown), so the view is destroyed directly.
  if (Combat::IWeaponView* held = instancedWeaponView.Get()) dreeve::Destroy(held->ViewObject());
  instancedWeaponView = nullptr;
}

bool PlayerCharacterBrain::CanStartAttack() {
  CharacterState* characterState = state.Get();
  return currentWeapon && attackCooldown <= 0 && characterState != nullptr && characterState->CanStartAction();
}

void PlayerCharacterBrain::StartAttack() {
  Combat::WeaponData* weapon = currentWeapon.Get();
  Combat::IEnemyCharacterBrain* target = TargetSelector ? TargetSelector->Target().Get() : nullptr;
  ICharacterState* targetState = target != nullptr ? target->State() : nullptr;
  CharacterState* characterState = state.Get();
  // Without a weapon or a target to aim at there is nothing to fire at.
  if (weapon == nullptr || targetState == nullptr || targetState->Transform() == nullptr || characterState == nullptr)
    return;

  attackCooldown = weapon->AttackCooldown;
  const dreeve::Vector3 targetPosition = targetState->Transform()->Position();
  // Shots leave from the right hand's height, whichever hand holds the weapon.
  const dreeve::Transform* rightHand = WeaponRightHandTransform.Get();
  const float shotHeight = rightHand != nullptr ? rightHand->Position().y : transform()->Position().y;
  characterState->SetAttack(true);
  if (Combat::IWeaponView* view = instancedWeaponView.Get()) view->Shot(targetPosition, shotHeight);
}

void PlayerCharacterBrain::ChangeCurrentWeapon(Combat::WeaponData* weaponData, bool forced) {
  WeaponChangedHandler(Ref<Combat::WeaponData>(weaponData), forced).Forget();
}

void PlayerCharacterBrain::StartMine(const TolvarGame::Balance::Halvern::ToolObjectAsset& toolForMining) {
  if (ToolsDisplayer* displayer = toolsDisplayer.Get())
    displayer->ShowTool(GameData::ToPrefabName(toolForMining.ToolModel));
  if (Mining::IPlayerToolDamageComponent* toolDamage = toolDamageComponent.Get()) {
    toolDamage->SetToolActive(true);
    toolDamage->SetComponentData(Mining::PlayerChangeAttackData{toolForMining.value});
  }
  if (CharacterState* characterState = state.Get())
    characterState->StartMining(static_cast<int>(toolForMining.AnimationId));
}

std::shared_ptr<IHealthBehaviour> PlayerCharacterBrain::HealthBehaviour() const {
  const CharacterState* characterState = state.Get();
  return characterState != nullptr ? characterState->HealthBehaviour() : nullptr;
}

bool PlayerCharacterBrain::CanSelected() {
  CharacterState* characterState = state.Get();
  return characterState != nullptr && !characterState->IsDead();
}

void PlayerCharacterBrain::ApplyDamage(int damage) {
  if (CharacterState* characterState = state.Get()) characterState->ApplyDamage(damage);
}

void PlayerCharacterBrain::ApplyDamage(int damageValue, dreeve::Vector3 /*position*/) {
  ApplyDamage(damageValue);
}

void PlayerCharacterBrain::SetWeaponEnabled(bool enabled) {
  if (Combat::IWeaponView* view = instancedWeaponView.Get()) view->ViewObject()->SetActive(enabled);
}

dreeve::Task<void> PlayerCharacterBrain::WeaponChangedHandler(Ref<Combat::WeaponData> weaponData, bool forced) {
  co_await dreeve::BindTo(this);
  if (weaponData.Get() == currentWeapon.Get() && !forced) co_return;

  currentWeapon = weaponData;
  aimingCooldown = AIMING_DELAY;
  const unsigned change = ++weaponChangeCount;
  if (Combat::IWeaponView* held = instancedWeaponView.Get()) {
    if (assetProvider != nullptr) {
      assetProvider->ReleaseInstance(held->ViewObject());
    } else {
      dreeve::Destroy(held->ViewObject());
    }
  }
  instancedWeaponView = nullptr;

  Combat::WeaponData* weapon = weaponData.Get();
  if (weapon == nullptr) co_return;

  if (weapon->WeaponPrefabReference.RuntimeKeyIsValid() && assetProvider != nullptr) {
    Combat::IWeaponView* view = nullptr;
    try {
      view = co_await LoadWeaponView(Ref<Foundation::IAssetProvider>(assetProvider), weapon->WeaponPrefabReference.key,
                                     Ref<dreeve::Component>(this));
    } catch (const dreeve::OperationCanceledException&) {
      throw;
    } catch (const std::exception& error) {
      // The weapon then works as one without a view.
      dreeve::Log::Error(std::string("PlayerCharacterBrain: the weapon view could not be made: ") + error.what(), this);
    }
    if (view != nullptr && change != weaponChangeCount) {
      // A later change overtook this load; that change holds or loads its own view.
      assetProvider->ReleaseInstance(view->ViewObject());
      co_return;
    }
    if (view != nullptr) {
      instancedWeaponView = view;
      Combat::WeaponData* current = currentWeapon.Get();
      const bool leftHand = current != nullptr && current->Hand == Combat::WeaponInstanceHand::LEFT;
      dreeve::Transform* hand = leftHand ? WeaponLeftHandTransform.Get() : WeaponRightHandTransform.Get();
      dreeve::Transform* viewTransform = view->ViewObject()->transform();
      viewTransform->SetParent(hand, true);
      viewTransform->SetLocalRotation(dreeve::Math::Identity());
      viewTransform->SetLocalPosition(dreeve::Vector3(0.f));
      Ref<PlayerCharacterBrain> self(this);
      view->SetOnRecharged([self] {
        if (PlayerCharacterBrain* brain = self.Get()) brain->RechargeCurrentWeapon().Forget();
      });
      view->Recharge();
    } else if (change != weaponChangeCount) {
      co_return;
    }
  }

  // Read after the wait: the weapon current now.
  CharacterState* characterState = state.Get();
  auto* animator =
      characterState != nullptr ? dynamic_cast<PlayerCharacterAnimator*>(characterState->animator.Get()) : nullptr;
  Combat::WeaponData* current = currentWeapon.Get();
  if (animator != nullptr && current != nullptr) {
    animator->SetWeaponId(current->WeaponId);
    animator->SetThrowingAnimationOnAttack(current->Throwing);
  }
}

dreeve::Task<void> PlayerCharacterBrain::RechargeCurrentWeapon() {
  co_await dreeve::BindTo(this);
  const Ref<Combat::IWeaponView> view = instancedWeaponView;
  if (!view || assetProvider == nullptr) co_return;

  const std::vector<Ref<dreeve::Transform>> throwers = view->ProjectileThrowers();
  std::vector<Ref<Combat::IProjectile>> projectiles;
  for (const Ref<dreeve::Transform>& thrower : throwers) {
    dreeve::GameObject* instance = nullptr;
    try {
      instance =
          co_await Combat::ProjectileHelpers::InstantiateProjectileMethod(currentWeapon, thrower, *assetProvider);
    } catch (const std::exception& error) {
      // Without a list the view would wait for one for ever, its weapon dead until changed: the
      // thrower stays empty, the view skips it, and its next reload tries again.
      const Combat::WeaponData* weapon = currentWeapon.Get();
      dreeve::Log::Error("PlayerCharacterBrain: the projectile '" +
                             (weapon != nullptr ? weapon->ProjectilePrefabReference.key : std::string()) +
                             "' could not be loaded: " + error.what(),
                         this);
    }
    projectiles.emplace_back(instance != nullptr ? instance->GetComponent<Combat::IProjectile>() : nullptr);
  }
  // A view replaced meanwhile has started its own reload; this list belongs to the old one.
  if (Combat::IWeaponView* held = instancedWeaponView.Get(); held != nullptr && view == instancedWeaponView)
    held->SetProjectiles(std::move(projectiles));
}

}  // namespace Player
