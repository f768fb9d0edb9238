/*
 * Drives a parent effect and its child through play, stop, clear and deactivation, stepping the
 * engine's clock by hand. Emission and life are separate states here: a system that no longer
 * emits still counts as alive until its last particles have expired, and only then as stopped.
 * Calls on the parent reach the child unless they are told not to.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

// An effect with a child effect, made inactive-by-default like an authored template that plays
// only when asked.
class ParticleSystemTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Holds Awake back until SetUp returns, so playOnAwake is already false when it runs. Without
    // the batch, a system starts playing as soon as it is added.
    ConstructionBatch batch;
    GameObject* root = GameObject::Create("Explosion");
    parent = root->AddComponent<ParticleSystem>();
    child = GameObject::Create("Sparks", root->transform())->AddComponent<ParticleSystem>();
    for (ParticleSystem* ps : {parent, child}) {
      ps->playOnAwake = false;
      ps->loop = false;
      ps->duration = 1.f;
      // Emission ends at 1 s and a particle born then lives 0.5 s more, so the effect is over at
      // 1.5 s.
      ps->startLifetime = 0.5f;
    }
  }
  ParticleSystem* parent = nullptr;
  ParticleSystem* child = nullptr;
};

TEST_F(ParticleSystemTest, AOneShotPlaysForItsDurationThenItsParticlesDie) {
  parent->Play();
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_TRUE(child->isPlaying());
  Step(0.5f);
  EXPECT_TRUE(parent->isEmitting());
  EXPECT_FLOAT_EQ(parent->time(), 0.5f);
  Step(0.5f);  // 1 s: emission over, the last particles still live
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_FALSE(parent->isEmitting());
  Step(0.25f);
  EXPECT_TRUE(parent->IsAlive());
  Step(0.25f);  // 1.5 s: all gone
  EXPECT_TRUE(parent->isStopped());
  EXPECT_FALSE(parent->IsAlive());
  EXPECT_EQ(parent->PlayCount(), 1);
}

TEST_F(ParticleSystemTest, PlayStopAndClearWithOrWithoutChildren) {
  parent->Play(false);
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_FALSE(child->isPlaying());

  parent->Play();  // already emitting: keeps going; the child starts
  Step(0.25f);
  EXPECT_EQ(parent->PlayCount(), 1);
  EXPECT_TRUE(child->isPlaying());

  parent->Stop();  // emission ends; particles live out their lifetime
  EXPECT_FALSE(parent->isPlaying());
  EXPECT_FALSE(child->isPlaying());
  EXPECT_TRUE(parent->IsAlive());
  EXPECT_FALSE(parent->isStopped());
  // Emission has already ended, so removing the particles stops the parent at once. The child
  // keeps its own particles because of the false.
  parent->Clear(false);
  EXPECT_TRUE(parent->isStopped());
  EXPECT_TRUE(child->IsAlive());

  child->Play();
  parent->Play();
  // Emission and particles go together, so both systems are stopped without another step.
  parent->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(parent->isStopped());
  EXPECT_TRUE(child->isStopped());
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndDeactivation) {
  ParticleSystem* looping = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
  EXPECT_TRUE(looping->isPlaying());  // played on activation by default, looping
  // Runs for 10 s in all; a looping system keeps emitting and its time stays within one cycle.
  Step(0.5f, 20);
  EXPECT_TRUE(looping->isEmitting());
  EXPECT_LT(looping->time(), looping->duration);

  looping->gameObject()->SetActive(false);
  EXPECT_TRUE(looping->isStopped());
  looping->gameObject()->SetActive(true);
  EXPECT_TRUE(looping->isPlaying());
  // One play on creation and one on reactivation.
  EXPECT_EQ(looping->PlayCount(), 2);
}

TEST_F(ParticleSystemTest, ChildrenOnInactiveObjectsAreLeftAlone) {
  child->gameObject()->SetActive(false);
  parent->Play();
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_FALSE(child->isPlaying());
}

}  // namespace
}  // namespace dreeve::test
