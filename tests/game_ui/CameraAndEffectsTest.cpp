// The camera binding, billboards, the outline and its blink on a real overlap sensor, and the two
// particle helpers, with content read from a temporary folder where content matters.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fx/Camera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Renderer.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/contracts/ICharacterBrain.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/game_ui/AutoStopParticle.h"
#include "game/game_ui/CameraFollow.h"
#include "game/game_ui/ContentDisablerComponent.h"
#include "game/game_ui/MeshOutline.h"
#include "game/game_ui/OutlineBlink.h"
#include "game/game_ui/PlayOneShotParticle.h"
#include "game/game_ui/PlayerCamera.h"
#include "game/game_ui/RotateToCameraBillboarded.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace GameUI::test {
namespace {

constexpr float kStep = dreeve::Time::kFixedDeltaTime;

/// The factory's one question the camera asks, answered by a body the test makes and removes.
class OneBodyFactory final : public GameFlow::ICharactersFactory, public Player::ICharacterBrain {
 public:
  Player::ICharacterBrain* Player() override { return body ? this : nullptr; }
  void CreatePlayer() override {}
  void DestroyPlayer() override {}
  Player::ICharacterState* State() override { return nullptr; }
  dreeve::GameObject* SceneObject() override { return body.Get(); }
  void SetBrainEnabled(bool) override {}

  dreeve::Ref<dreeve::GameObject> body;
};

class CameraAndEffectsTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine->System<dreeve::PhysicsWorld>().LoadProjectSettings(std::filesystem::path(DREEVE_SOURCE_DIR) /
                                                               "content/project.json");
  }

  void Entry(const std::string& key, const std::string& kind, const std::string& json) {
    std::ofstream(content.Path() / (key + ".json")) << json;
    entries.push_back("{\"key\": \"" + key + "\", \"kind\": \"" + kind + "\", \"file\": \"" + key + ".json\"}");
  }
  void Open() {
    std::string text = "{\"entries\": [";
    for (std::size_t i = 0; i < entries.size(); ++i) text += (i == 0 ? "" : ", ") + entries[i];
    std::ofstream(content.Path() / "catalog.json") << text << "]}";
    Catalog().Open(content.Path());
  }
  dreeve::ContentCatalog& Catalog() { return engine->System<dreeve::ContentCatalog>(); }

  /// A camera rig: the main camera and a virtual camera 10 units behind its target.
  CameraFollow* MakeRig() {
    dreeve::GameObject* main = dreeve::GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    main->AddComponent<dreeve::Camera>();
    dreeve::GameObject* rig = dreeve::GameObject::Create("CameraRig");
    auto* follow = rig->AddComponent<CameraFollow>();
    dreeve::GameObject* virtualObject = dreeve::GameObject::Create("GameplayCamera", rig->transform());
    virtualObject->transform()->SetRotation(dreeve::Math::Euler(50, 0, 0));
    follow->gamePlayVirtualCamera = virtualObject->AddComponent<dreeve::VirtualCamera>();
    return follow;
  }

  dreeve::test::TempFolder content{"dreeve-ui-effects"};
  std::vector<std::string> entries;
};

// Injected before the player exists, the camera binds in the first frame that has one, and the
// main camera stands behind the player in that frame; a later player is not followed.
TEST_F(CameraAndEffectsTest, ThePlayerCameraBindsOnceInTheFirstFrameWithAPlayer) {
  CameraFollow* follow = MakeRig();
  auto* camera = follow->gameObject()->AddComponent<PlayerCamera>();
  camera->cameraFollow = follow;
  OneBodyFactory factory;
  camera->Construct(&factory);
  Step(0.125f, 2);
  EXPECT_FALSE(camera->Inited());
  EXPECT_EQ(follow->Target(), nullptr);

  dreeve::GameObject* player = dreeve::GameObject::Create("Player");
  player->transform()->SetPosition(dreeve::Vector3(3, 0, 4));
  factory.body = player;
  Step(0.125f);
  EXPECT_TRUE(camera->Inited());
  EXPECT_EQ(follow->Target(), player->transform());
  EXPECT_EQ(dreeve::Camera::main()->transform()->Position(), dreeve::Vector3(3, 0, -6)) << "not in the same frame";

  dreeve::GameObject* other = dreeve::GameObject::Create("Other");
  factory.body = other;
  Step(0.125f);
  EXPECT_EQ(follow->Target(), player->transform()) << "the binding happens once";

  // Injected when the player already exists: bound at once.
  auto* late = follow->gameObject()->AddComponent<PlayerCamera>();
  late->cameraFollow = follow;
  late->Construct(&factory);
  EXPECT_TRUE(late->Inited());
}

// Billboards take the camera's world rotation after every update: the main camera's by default
// (also once it is made later), a given camera's when set.
TEST_F(CameraAndEffectsTest, BillboardsFaceTheCamera) {
  dreeve::GameObject* body = dreeve::GameObject::Create("Body");
  dreeve::GameObject* label = dreeve::GameObject::Create("Label", body->transform());
  auto* billboard = label->AddComponent<RotateToCameraBillboarded>();
  Step(0.125f);
  EXPECT_EQ(label->transform()->Rotation(), dreeve::Quaternion(1, 0, 0, 0)) << "no camera: left alone";

  CameraFollow* rig = MakeRig();
  Step(0.125f);
  EXPECT_NEAR(dreeve::Math::ToEuler(label->transform()->Rotation()).x, 50.f, 1e-3f);

  // The character turns under its label: the label still faces the camera.
  body->transform()->SetRotation(dreeve::Math::Euler(0, 120, 0));
  Step(0.125f);
  EXPECT_NEAR(dreeve::Math::ToEuler(label->transform()->Rotation()).x, 50.f, 1e-3f);
  EXPECT_NEAR(dreeve::Math::ToEuler(label->transform()->Rotation()).y, 0.f, 1e-3f);

  dreeve::GameObject* side = dreeve::GameObject::Create("Side");
  side->transform()->SetRotation(dreeve::Math::Euler(0, 90, 0));
  billboard->targetCamera = side->AddComponent<dreeve::Camera>();
  Step(0.125f);
  EXPECT_NEAR(dreeve::Math::ToEuler(label->transform()->Rotation()).y, 90.f, 1e-3f);
  (void)rig;
}

// An outline must name a renderer whose second material is the outline: a renderer with one
// material, or none, stops the load with an error naming the file and the field.
TEST_F(CameraAndEffectsTest, AnOutlineWithoutItsSecondMaterialIsAContentError) {
  Entry("Body", "asset", R"({"type": "Material"})");
  Entry("Outline", "asset", R"({"type": "Material", "shader": "Outline"})");
  const auto marker = [](const std::string& materials) {
    return R"({"name": "Marker", "components": [{"type": "MeshRenderer", "materials": [)" + materials +
           R"(]}, {"type": "MeshOutline", "outlineRenderer": {"ref": "#MeshRenderer"}}]})";
  };
  Entry("Good", "template", marker(R"({"asset": "Body"}, {"asset": "Outline"})"));
  Entry("OneMaterial", "template", marker(R"({"asset": "Body"})"));
  Entry("EmptySecond", "template", marker(R"({"asset": "Body"}, null)"));
  Entry("NoRenderer", "template",
        R"({"name": "Marker", "components": [{"type": "MeshOutline", "outlineRenderer": {"ref": "Marker"}}]})");
  Open();

  dreeve::GameObject* good = Catalog().Instantiate("Good");
  auto* outline = good->GetComponent<MeshOutline>();
  ASSERT_NE(outline->OutlineMaterial(), nullptr);
  EXPECT_EQ(outline->OutlineMaterial()->shaderName(), "Outline");
  EXPECT_FLOAT_EQ(outline->OutlineMaterial()->GetFloat(MeshOutline::enabledId()), 1.f);
  outline->SetEnabled(false);
  EXPECT_FLOAT_EQ(outline->OutlineMaterial()->GetFloat(MeshOutline::enabledId()), 0.f);
  EXPECT_FALSE(Catalog().LoadAsset<dreeve::Material>("Outline")->HasProperty(MeshOutline::enabledId()))
      << "the shared material changed, not the renderer's copy";

  for (const char* key : {"OneMaterial", "EmptySecond", "NoRenderer"}) {
    SCOPED_TRACE(key);
    try {
      Catalog().Instantiate(key);
      ADD_FAILURE() << "loaded";
    } catch (const dreeve::ContentError& e) {
      EXPECT_EQ(e.File(), std::string(key) + ".json");
      EXPECT_NE(e.Path().find("(MeshOutline).outlineRenderer"), std::string::npos) << e.what();
    }
  }
}

// A marker whose own sensor hears the player calls the blink every frame the player is near:
// it blinks once per approach, with the hop landing back on its resting point, and again after
// the player has left and come back.
TEST_F(CameraAndEffectsTest, TheMarkerBlinksOncePerApproach) {
  Entry("Body", "asset", R"({"type": "Material"})");
  Entry("Outline", "asset", R"({"type": "Material", "shader": "Outline"})");
  Entry("Marker", "template", R"({"name": "Marker", "components": [
      {"type": "OverlapEvents", "interactionLayerMask": ["Player"], "InteractionRange": 2,
       "onOverlapStay": [{"target": {"ref": "Visual#OutlineBlinkWithJump"}, "method": "PlayBlinkAnimationOnceAtOverlap"}],
       "onOverlapExit": [{"target": {"ref": "Visual#OutlineBlinkWithJump"}, "method": "OnExit"}]}],
    "children": [{"name": "Visual", "position": [0, 0.5, 0], "components": [
      {"type": "MeshRenderer", "materials": [{"asset": "Body"}, {"asset": "Outline"}]},
      {"type": "MeshOutline", "outlineRenderer": {"ref": "Visual#MeshRenderer"}},
      {"type": "OutlineBlinkWithJump", "meshOutline": {"ref": "Visual#MeshOutline"}, "blinkDuration": 0.4,
       "blinkColor": [1, 0, 0, 1], "initLocalPosition": [0, 0.5, 0], "jumpHeight": 1}]}]})");
  Open();
  dreeve::GameObject* marker = Catalog().Instantiate("Marker");
  auto* blink = marker->GetComponentInChildren<OutlineBlinkWithJump>();
  auto* outline = marker->GetComponentInChildren<MeshOutline>();
  dreeve::Transform* visual = blink->transform();

  dreeve::GameObject* body = dreeve::GameObject::Create("Body");
  body->SetLayer(dreeve::LayerMask::NameToLayer("Player"));
  body->transform()->SetPosition(dreeve::Vector3(10, 0, 0));
  body->AddComponent<dreeve::CapsuleCollider>();
  body->AddComponent<dreeve::Rigidbody>()->SetIsKinematic(true);
  Step(kStep, 3);
  EXPECT_EQ(blink->BlinkCount(), 0);

  body->transform()->SetPosition(dreeve::Vector3(1, 0, 0));
  Step(kStep, 3);
  EXPECT_EQ(blink->BlinkCount(), 1);
  EXPECT_GT(outline->Color().g, -1.f);
  bool lifted = false, tinted = false;
  for (int i = 0; i < 30; ++i) {
    Step(kStep);
    lifted = lifted || visual->LocalPosition().y > 0.9f;
    tinted = tinted || outline->Color().g < 0.5f;
  }
  EXPECT_TRUE(lifted) << "no hop";
  EXPECT_TRUE(tinted) << "no flash";
  EXPECT_EQ(blink->BlinkCount(), 1) << "a stay blinked again";
  EXPECT_NEAR(visual->LocalPosition().y, 0.5f, 1e-4f) << "the hop lands on its resting point";
  EXPECT_EQ(outline->Color(), dreeve::Color::White());

  body->transform()->SetPosition(dreeve::Vector3(10, 0, 0));
  Step(kStep, 3);
  body->transform()->SetPosition(dreeve::Vector3(0, 0, 1));
  Step(kStep, 3);
  EXPECT_EQ(blink->BlinkCount(), 2) << "a new approach blinks again";

  // Two calls without an exit between them blink once.
  blink->OnExit();
  blink->PlayBlinkAnimationOnceAtOverlap();
  blink->PlayBlinkAnimationOnceAtOverlap();
  EXPECT_EQ(blink->BlinkCount(), 3);
}

// Played every half second, the effect keeps going; one second after the last play it stops and
// clears; a play after that starts it again.
TEST_F(CameraAndEffectsTest, AnAutoStopEffectStopsASecondAfterItsLastPlay) {
  dreeve::GameObject* object = dreeve::GameObject::Create("Dust");
  auto* system = object->AddComponent<dreeve::ParticleSystem>();
  system->playOnAwake = false;
  dreeve::GameObject* child = dreeve::GameObject::Create("Sparks", object->transform());
  auto* sparks = child->AddComponent<dreeve::ParticleSystem>();
  auto* effect = object->AddComponent<AutoStopParticle>();
  effect->particle = system;
  system->Stop(true, dreeve::ParticleSystem::StopBehavior::StopEmittingAndClear);
  const int playsBefore = system->PlayCount();

  for (int i = 0; i < 4; ++i) {
    effect->Play();
    Step(0.125f, 4);
    EXPECT_TRUE(system->isPlaying());
  }
  EXPECT_EQ(system->PlayCount(), playsBefore + 1) << "a playing effect is not restarted";
  Step(0.125f, 5);
  EXPECT_TRUE(system->isStopped()) << "stopped and cleared a second after the last play";
  EXPECT_TRUE(sparks->isStopped()) << "its children too";
  EXPECT_FALSE(effect->StopPending());
  effect->Play();
  EXPECT_TRUE(system->isPlaying());
  EXPECT_TRUE(effect->StopPending());

  dreeve::Destroy(object);
  Step(0.125f, 12);  // the pending stop of a destroyed component ends without effect
}

// A one-shot effect is an instance under its spawner, at its pose, released after the delay; each
// call has its own.
TEST_F(CameraAndEffectsTest, AOneShotEffectIsReleasedAfterItsDelay) {
  Entry("Puff", "template", R"({"name": "Puff", "components": [{"type": "ParticleSystem", "loop": false}]})");
  Open();
  dreeve::GameObject* spawner = dreeve::GameObject::Create("Spawner");
  spawner->transform()->SetPosition(dreeve::Vector3(2, 1, 0));
  auto* oneShot = spawner->AddComponent<PlayOneShotParticle>();
  oneShot->assetReference = dreeve::AssetReference("Puff");
  oneShot->delayBeforeParticleDestroy = 1.f;
  oneShot->PlayOneShot();
  Step(0.125f, 2);
  oneShot->PlayOneShot();
  Step(0.125f, 2);
  ASSERT_EQ(spawner->transform()->childCount(), 2);
  EXPECT_EQ(spawner->transform()->GetChild(0)->Position(), dreeve::Vector3(2, 1, 0));
  EXPECT_EQ(Catalog().InstanceCount(), 2u);
  Step(0.125f, 6);
  EXPECT_EQ(Catalog().InstanceCount(), 1u) << "the first one is released after its delay";
  Step(0.125f, 3);
  EXPECT_EQ(Catalog().InstanceCount(), 0u);
  EXPECT_EQ(oneShot->Spawned(), 2);
}

// Switched content authored off is switched on when its switch wakes (the switch is on in every
// build).
TEST_F(CameraAndEffectsTest, SwitchedContentIsOnOnceItsSwitchWakes) {
  Entry("Switched", "template", R"({"name": "Switched", "components": [
      {"type": "ContentDisablerComponent", "Content": {"ref": "Extra"}}],
    "children": [{"name": "Extra", "active": false}]})");
  Open();
  dreeve::GameObject* made = Catalog().Instantiate("Switched");
  EXPECT_TRUE(made->transform()->Find("Extra")->gameObject()->activeSelf());
}

}  // namespace
}  // namespace GameUI::test
