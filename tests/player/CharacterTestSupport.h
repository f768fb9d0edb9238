#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Json.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/contracts/IEnemyCharacterBrain.h"
#include "game/contracts/IWeaponedCharacterBrain.h"
#include "game/contracts/WeaponData.h"
#include "tests/support/EngineFixture.h"

namespace Player::test {

/// The player's animation controller fixture.
inline std::unique_ptr<dreeve::AnimatorController> LoadPlayerController() {
  // Rooted at the source directory, so the tests find the file from any working directory.
  std::ifstream in(std::string(DREEVE_SOURCE_DIR) + "/tests/fixtures/player/Player.controller.json");
  std::stringstream text;
  text << in.rdbuf();
  return dreeve::AnimatorController::Parse(dreeve::Json::parse(text.str()), "Player.controller.json");
}

/// A brain that only holds a weapon; serves as the player's and as an enemy's.
class FakeBrain : public dreeve::Component, public Combat::IEnemyCharacterBrain, public IWeaponedCharacterBrain {
 public:
  // Not owned: the test must keep the weapon alive as long as the brain may hand it out.
  Combat::WeaponData* weapon = nullptr;
  ICharacterState* State() override { return nullptr; }
  dreeve::GameObject* SceneObject() override { return gameObject(); }
  void SetBrainEnabled(bool) override {}
  bool CanStartAttack() override { return false; }
  void StartAttack() override {}
  Combat::WeaponData* EquippedWeapon() override { return weapon; }
  // The flag is ignored, so both overloads do the same.
  void ChangeCurrentWeapon(Combat::WeaponData* w, bool) override { weapon = w; }
  void ChangeCurrentWeapon(Combat::WeaponData* w) override { weapon = w; }
  bool HasTarget() override { return false; }
  Combat::ITargetForEnemy* CurrentTarget() override { return nullptr; }
  Combat::RagdollController* Ragdoll() override { return nullptr; }
  void StopAttack() override {}
};

/// A 20 x 20 walkable floor with its top at y = 0, centred on the origin.
class CharacterEngineTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    controller = LoadPlayerController();
    dreeve::GameObject* level = dreeve::GameObject::Create("Level");
    level->AddComponent<dreeve::NavMeshSurface>();
    dreeve::GameObject* floor = dreeve::GameObject::Create("Floor", level->transform());
    // The box is 1 high, so a centre at -0.5 puts its top at 0; its width of 20 spans -10 to 10.
    floor->transform()->SetPosition(dreeve::Vector3(0, -0.5f, 0));
    floor->AddComponent<dreeve::BoxCollider>()->SetSize(dreeve::Vector3(20, 1, 20));
    // Baked last, since the mesh has to include the floor.
    engine->System<dreeve::NavMeshSystem>().BuildNavMesh();
    // After a fatal failure here gtest skips the test body.
    ASSERT_TRUE(engine->System<dreeve::NavMeshSystem>().HasNavMesh());
  }
  void TearDown() override {
    engine.reset();  // the objects go before the controller they point at
    controller.reset();
  }

  std::unique_ptr<dreeve::AnimatorController> controller;
};

}  // namespace Player::test
