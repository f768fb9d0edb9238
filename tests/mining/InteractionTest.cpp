// The mining target choice: the comparer of priorities, the interact command's choice of target
// and tool, and the player's look in front of it with its delay, over real cones of real colliders.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "game/contracts/ICharacterState.h"
#include "game/contracts/IPlayerCharacterBrain.h"
#include "game/foundation/components/ConeCasterComponent.h"
#include "game/mining/InteractableComparerByPriority.h"
#include "game/mining/InteractionPriorityConstants.h"
#include "game/mining/PlayerInteractionComponent.h"
#include "game/mining/StartPlayerInteractCommand.h"
#include "game/mining/UpgradeToolCommand.h"
#include "tests/mining/MiningTestSupport.h"

namespace Mining::test {
namespace {

using dreeve::Vector3;
using ::testing::ElementsAre;
using TolvarGame::Balance::Halvern::ToolType;

/// Something minable with what a test says.
class Candidate : public dreeve::Component, public IReqiuredToolInteractableObject {
 public:
  // Lower values are tried first. The defaults describe a target that the starting axe of power 1
  // can mine.
  int priority = 0;
  ToolType tool = ToolType::Axe;
  int power = 1;
  bool canInteract = true;
  int InteractionPriority() const override { return priority; }
  ToolType RequiredToolType() const override { return tool; }
  int RequiredToolPower() const override { return power; }
  bool CanInteract() override { return canInteract; }
  void SetInteractionEnabled(bool) override {}
};

/// A character state that only answers whether an action may start.
class ActionState final : public Player::ICharacterState {
 public:
  bool canStart = true;
  bool CanStartAction() override { return canStart; }
  Player::ICharacterMovement* Movement() override { return nullptr; }
  Player::ICharacterAnimator* Animator() override { return nullptr; }
  dreeve::Transform* Transform() override { return nullptr; }
  bool IsDead() override { return false; }
  bool IsStunned() override { return false; }
  void Initialize(std::shared_ptr<Player::IHealthBehaviour>) override {}
  void StartMining(int) override {}
  void ApplyDamage(int) override {}
  void RestoreHp() override {}
  void SetStun(float) override {}
  void SetAttack(bool) override {}
  std::shared_ptr<Player::IHealthBehaviour> HealthBehaviour() const override { return nullptr; }
};

/// The player's brain as the interact command drives it: it records the tools it is told to swing.
class SwingingBrain : public dreeve::Component, public Player::IPlayerCharacterBrain {
 public:
  ActionState state;
  // Grows over a whole test and is never cleared, so later expectations list the earlier swings
  // too.
  std::vector<std::string> swings;
  Player::ICharacterState* State() override { return &state; }
  dreeve::GameObject* SceneObject() override { return gameObject(); }
  void SetBrainEnabled(bool) override {}
  bool CanStartAttack() override { return false; }
  void StartAttack() override {}
  Combat::WeaponData* EquippedWeapon() override { return nullptr; }
  void ChangeCurrentWeapon(Combat::WeaponData*, bool) override {}
  void ChangeCurrentWeapon(Combat::WeaponData*) override {}
  // Records the tool's Id, for example "Axe1", so a test sees both which kind of tool was chosen
  // and which level of it.
  void StartMine(const TolvarGame::Balance::Halvern::ToolObjectAsset& tool) override { swings.push_back(tool.Id()); }
};

// Subtracting priorities would fail here: the lowest int minus 1 does not fit an int, and wrapped
// around it would be the highest int, putting the first candidate last. The cases therefore pair
// values from both ends of the range.
TEST(InteractableComparerTest, ComparesPrioritiesWithoutOverflowNullsFirst) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int x, y, sign;
  };
  // This test uses no fixture, so it needs an engine of its own before it can create game objects.
  dreeve::Engine engine;
  dreeve::GameObject* holder = dreeve::GameObject::Create("Holder");
  Candidate* a = holder->AddComponent<Candidate>();
  Candidate* b = holder->AddComponent<Candidate>();
  const InteractableComparerByPriority comparer;
  // A difference of these priorities leaves the int range, which turned the order around.
  for (const Case& c :
       {Case{InteractionPriorityConstants::TREASURE_PLACE_PRIORITY, kMax, -1},
        Case{kMax, InteractionPriorityConstants::ENEMY_PRIORITY, 1},
        Case{InteractionPriorityConstants::ENEMY_PRIORITY, InteractionPriorityConstants::TREASURE_PLACE_PRIORITY, -1},
        Case{kMin, 1, -1}, Case{0, 0, 0}, Case{5, -5, 1}}) {
    SCOPED_TRACE(std::to_string(c.x) + " against " + std::to_string(c.y));
    a->priority = c.x;
    b->priority = c.y;
    const int result = comparer.Compare(a, b);
    // Reduces the result to -1, 0 or 1, since only the sign of a comparison matters: a result of 7
    // gives 1 - 0 = 1, and -7 gives 0 - 1 = -1.
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
  }
  EXPECT_EQ(comparer.Compare(a, a), 0);
  EXPECT_EQ(comparer.Compare(nullptr, nullptr), 0);
  // A null sorts before a real candidate whichever side it stands on, and two nulls are equal, so
  // the order stays consistent for a sort over a list with empty entries.
  EXPECT_LT(comparer.Compare(nullptr, a), 0);
  EXPECT_GT(comparer.Compare(a, nullptr), 0);
}

// Adds a player whose brain records swings to the mining world, and runs the interact command on
// hand-made lists. No cone is cast here; the fixture derived from this one adds that.
class InteractionTest : public MiningTest {
 protected:
  void SetUp() override {
    MiningTest::SetUp();
    // Balance entries must be written before Open, which puts them into the catalog and loads
    // them. These are the second tool levels and a price of 3 wood and 2 stone; the player does
    // not own either tool yet.
    Balance("Tool_Axe2", R"({"type": "ToolObjectAsset", "value": {"Id": "Axe2", "Type": "Axe", "Power": 2}})");
    Balance("Price_Pickaxe2", R"({"type": "PriceBalanceObjectAsset", "value": {"Id": "Price_Pickaxe2",
        "PriceMaterials": [{"MaterialId": "Wood", "Amount": 3}, {"MaterialId": "Stone", "Amount": 2}]}})");
    Balance("Tool_Pickaxe2",
            R"({"type": "ToolObjectAsset", "value": {"Id": "Pickaxe2", "Type": "Pickaxe", "Power": 2}})");
    // From here on the services exist and the player owns Axe1, Pickaxe1 and Machete1, each of
    // power 1.
    Open();
    body = dreeve::GameObject::Create("Player");
    brain = body->AddComponent<SwingingBrain>();
  }
  // Makes a target one unit ahead of the origin unless told otherwise. The layer and the collider
  // matter to the cone tests; tests that pass candidates straight to the command depend only on
  // priority, tool, power and willingness.
  Candidate* MakeCandidate(const std::string& name, int priority, ToolType tool = ToolType::Axe, int power = 1,
                           Vector3 at = Vector3(0, 0, 1)) {
    dreeve::GameObject* object = dreeve::GameObject::Create(name);
    object->SetLayer(dreeve::LayerMask::NameToLayer("Interactable"));
    object->transform()->SetPosition(at);
    object->AddComponent<dreeve::CapsuleCollider>();
    Candidate* candidate = object->AddComponent<Candidate>();
    candidate->priority = priority;
    candidate->tool = tool;
    candidate->power = power;
    return candidate;
  }
  /// Runs the command on these candidates, in this order.
  void Interact(std::vector<Candidate*> candidates) {
    // The list is a member because the command sorts it in place, and Order reads the sorted
    // result afterwards.
    list.assign(candidates.begin(), candidates.end());
    Runner().Execute<StartPlayerInteractCommand>(TryToInteractObjectsPayload{brain, list});
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    // The list holds interface references, so the cast goes across to the component to reach its
    // game object's name. An empty reference shows as "-".
    for (const auto& ref : list) names.push_back(ref ? dynamic_cast<Candidate*>(ref.Get())->gameObject()->Name() : "-");
    return names;
  }

  dreeve::GameObject* body = nullptr;
  SwingingBrain* brain = nullptr;
  std::vector<dreeve::Ref<IReqiuredToolInteractableObject>> list;
};

// All three candidates could be mined with the tools at hand, so the order alone decides. The
// tree's priority is just 3 above the lowest int, and the site's constant must still come before
// it. One command gives one swing, the site's pickaxe.
TEST_F(InteractionTest, ADigSiteInReachIsMinedBeforeAnyResource) {
  Candidate* tree = MakeCandidate("Tree", std::numeric_limits<int>::min() + 3);
  Candidate* site = MakeCandidate("Site", InteractionPriorityConstants::TREASURE_PLACE_PRIORITY, ToolType::Pickaxe);
  Candidate* rock = MakeCandidate("Rock", std::numeric_limits<int>::max(), ToolType::Machete);
  Interact({tree, rock, site});
  EXPECT_THAT(Order(), ElementsAre("Site", "Tree", "Rock"));
  EXPECT_THAT(brain->swings, ElementsAre("Pickaxe1"));
}

// In sorted order, Refusing (-20) declines, Strong (-10) needs an axe of power 2 against the owned
// 1, and Shovelled (-5) needs a tool the player lacks. Bush (0) is the first that qualifies, so
// the machete swings.
TEST_F(InteractionTest, SkipsWhatTheToolsCannotMineOrWhatRefusesAndTakesTheNext) {
  Candidate* strong = MakeCandidate("Strong", -10, ToolType::Axe, 2);
  Candidate* refusing = MakeCandidate("Refusing", -20, ToolType::Pickaxe);
  refusing->canInteract = false;
  Candidate* shovelled = MakeCandidate("Shovelled", -5, ToolType::Shovel);
  Candidate* bush = MakeCandidate("Bush", 0, ToolType::Machete);
  Interact({bush, strong, shovelled, refusing});
  EXPECT_THAT(brain->swings, ElementsAre("Machete1"));

  // With the stronger axe in place of the old one, Strong at -10 qualifies and is taken ahead of
  // Bush at 0.
  Equipment().RemoveTool("Axe1");
  Equipment().AddTool("Axe2");
  Interact({bush, strong});
  EXPECT_THAT(brain->swings, ElementsAre("Machete1", "Axe2"));
}

TEST_F(InteractionTest, NothingHappensWithoutAQualifyingCandidateOrWhileASwingRuns) {
  Candidate* strong = MakeCandidate("Strong", 0, ToolType::Axe, 2);
  Candidate* shovelled = MakeCandidate("Shovelled", 0, ToolType::Shovel);
  // Too weak an axe, a missing shovel and then an empty list must each end without a swing.
  Interact({strong, shovelled});
  Interact({});
  Candidate* tree = MakeCandidate("Tree", 0);
  // The tree qualifies, so the character's state is the one thing that holds the swing back. The
  // same call succeeds below once the state allows it.
  brain->state.canStart = false;
  Interact({tree});
  EXPECT_TRUE(brain->swings.empty());
  brain->state.canStart = true;
  Interact({tree});
  EXPECT_THAT(brain->swings, ElementsAre("Axe1"));
}

TEST_F(InteractionTest, AToolIsUpgradedOnlyWhenTheBackpackHoldsItsWholePrice) {
  auto pickaxe = Equipment().TryGetTool(ToolType::Pickaxe);
  ASSERT_NE(pickaxe, nullptr);
  // The loaded Pickaxe1 names no next level and no price, so the test sets both on the tool the
  // equipment hands out.
  pickaxe->NextLevelId = "Pickaxe2";
  pickaxe->Price = Balance().GetObjectAsset<GameData::PriceBalanceObjectAsset>("Price_Pickaxe2");
  // Five wood cover the 3 asked for, but no stone is held against the 2 needed. The price must be
  // checked as a whole before any of it is taken, or the wood would be gone without an upgrade.
  Backpack().AddMaterials({"Wood", 5});
  Runner().Execute<UpgradeToolCommand>(UpgradeToolPayload{ToolType::Pickaxe});
  EXPECT_EQ(Equipment().TryGetTool(ToolType::Pickaxe)->Id(), "Pickaxe1") << "the stone is missing";
  EXPECT_EQ(Backpack().Content().at("Wood"), 5) << "nothing was taken";

  Backpack().AddMaterials({"Stone", 2});
  Runner().Execute<UpgradeToolCommand>(UpgradeToolPayload{ToolType::Pickaxe});
  EXPECT_EQ(Equipment().TryGetTool(ToolType::Pickaxe)->Id(), "Pickaxe2");
  // 5 - 3 leaves 2 wood, and 2 - 2 leaves no stone. The used-up material has no entry at all, not
  // an entry of zero.
  EXPECT_EQ(Backpack().Content(), (std::map<std::string, int>{{"Wood", 2}}));

  Runner().Execute<UpgradeToolCommand>(UpgradeToolPayload{ToolType::Pickaxe});  // no next level
  Runner().Execute<UpgradeToolCommand>(UpgradeToolPayload{ToolType::Shovel});   // none owned
  EXPECT_EQ(Equipment().TryGetTool(ToolType::Pickaxe)->Id(), "Pickaxe2");
  EXPECT_EQ(Backpack().Content(), (std::map<std::string, int>{{"Wood", 2}}));
}

// Puts the real look component and cone caster on the player, so targets are found through their
// colliders and the command runs from the look. Injection is left to each test, because one of
// them checks the time before it.
class LookTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    body->SetActive(false);  // the cone's buffer is sized when the object wakes
    auto* caster = body->AddComponent<Foundation::ConeCasterComponent>();
    caster->layerMask.value = dreeve::LayerMask::GetMask({"Interactable"});
    // Set while the body is inactive, since a later change would miss the sizing of the buffer.
    caster->maxCachedCollidersAmount = PlayerInteractionComponent::MAX_CANDIDATES;
    look = body->AddComponent<PlayerInteractionComponent>();
    body->SetActive(true);
    look->coneCaster = caster;
    // At 60 frames a second this is 0.5 * 60 = 30 frames of waiting after an empty look.
    look->interacationDelay = 0.5f;
  }
  /// One frame of the brain's loop: the frame passes, then the brain looks.
  void Frame() {
    Step(kFrame);
    // Brings positions and activity changed by the test into the physics before the cone is cast;
    // otherwise the look could work on the colliders of an earlier state.
    dreeve::Physics::SyncTransforms();
    look->CheckForInteractables(*brain);
  }
  PlayerInteractionComponent* look = nullptr;
};

TEST_F(LookTest, ActsAtOnceFirstThenOnlyAfterTheDelayOfEveryEmptyLook) {
  container->Inject(*look);
  Candidate* tree = MakeCandidate("Tree", 0, ToolType::Axe, 1, Vector3(0, 0, 1));
  // Its priority of -1 would beat the tree's 0, so a machete swing would show that the cone
  // reaches behind the player.
  Candidate* behind = MakeCandidate("Behind", -1, ToolType::Machete, 1, Vector3(0, 0, -1));
  (void)behind;  // outside the cone
  Frame();
  EXPECT_THAT(brain->swings, ElementsAre("Axe1")) << "a fresh look acts on its first candidates";
  Frame();
  EXPECT_EQ(brain->swings.size(), 2u) << "and at every look from then on";

  tree->gameObject()->SetActive(false);
  Frame();  // nothing in reach: the whole delay again
  // The empty look sets the timer back to its full value, and that same look takes nothing off it.
  EXPECT_FLOAT_EQ(look->InteractionCooldownTimer(), 0.5f);
  tree->gameObject()->SetActive(true);
  int frames = 0;
  // The limit of 100 frames ends the loop with a failed expectation if the look never acts again.
  while (brain->swings.size() == 2u && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 31) << "30 looks run the half second down, the next acts";
}

// Looks before the injection must pass quietly even with a target in reach. They also must not
// start the delay, as the first look after the injection already swings.
TEST_F(LookTest, BeforeItsInjectionItRunsNoCommand) {
  MakeCandidate("Tree", 0);
  Frame();
  Frame();
  EXPECT_TRUE(brain->swings.empty());
  container->Inject(*look);
  Frame();
  EXPECT_EQ(brain->swings.size(), 1u);
}

// The first 29 candidates have priorities 0 to 6 and need an axe of power 5, so Axe1 cannot mine
// them. Last, at 100, sorts behind them all and is reached only if the command walks the whole
// list. The sideways offsets run from -0.02 to 0.56, which keeps all 30 inside the cone.
TEST_F(LookTest, AFullConeOfThirtyIsSortedAndWalkedToTheOneThatQualifies) {
  container->Inject(*look);
  for (int i = 0; i < 29; ++i)
    MakeCandidate("C" + std::to_string(i), i % 7, ToolType::Axe, 5, Vector3(0.02f * static_cast<float>(i), 0, 1));
  MakeCandidate("Last", 100, ToolType::Pickaxe, 1, Vector3(-0.02f, 0, 1));
  Frame();
  // Casts again to prove that all 30 colliders were found; if the buffer cut some off, Last could
  // be missing.
  EXPECT_EQ(look->coneCaster->Cast().size(), 30u);
  EXPECT_THAT(brain->swings, ElementsAre("Pickaxe1")) << "the others need an axe of power 5";
}

}  // namespace
}  // namespace Mining::test
