/*
 * Checks how renderers share materials and when they make copies of their own. Two renderers start
 * with the same two materials; asking one for its instance materials puts a private copy in its
 * slots, and later changes touch that copy alone. The copies live no longer than their slot or
 * renderer, which the tests observe through handles that become empty.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/fx/Renderer.h"
#include "engine/fx/TrailRenderer.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

class RendererTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    body.SetColor("_Color", Color{0.5f, 0.5f, 0.5f, 1});
    outline.SetColor("_OutlineColor", Color::White());
    outline.SetFloat("_Enabled", 0.f);
    a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterials({&body, &outline});
    b->SetSharedMaterials({&body, &outline});
  }
  // Both renderers are given the addresses of these two objects, so a write made directly to one
  // of them would show on both.
  Material body{"Standard"}, outline{"Outline"};
  MeshRenderer* a = nullptr;
  MeshRenderer* b = nullptr;
};

TEST_F(RendererTest, PerInstanceMaterialsChangeOneRendererOnly) {
  const int colorId = Material::PropertyToID("_OutlineColor");
  // Asking for materials() is what makes the copies; index 1 is the outline, as ordered in SetUp.
  Material* own = a->materials()[1];
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, &outline);
  EXPECT_EQ(own->shaderName(), "Outline");
  EXPECT_EQ(own->GetColor(colorId), Color::White());  // copied from the shared material

  own->SetColor(colorId, Color{1, 0, 0, 1});
  own->SetFloat("_Enabled", 1.f);
  EXPECT_EQ(a->materials()[1], own);  // made once
  // The copy has taken the shared material's place in this renderer's slot, so both lists now
  // return it, while b still holds the original.
  EXPECT_EQ(a->sharedMaterials()[1], own);
  EXPECT_EQ(outline.GetColor(colorId), Color::White());
  EXPECT_EQ(b->sharedMaterials()[1], &outline);
  // This makes b's own copy now, from an outline that still has 0.
  EXPECT_EQ(b->materials()[1]->GetFloat("_Enabled"), 0.f);
  EXPECT_EQ(a->materials()[1]->GetFloat("_Enabled"), 1.f);
}

TEST_F(RendererTest, PropertiesByNameAndIdAndTextures) {
  Texture fog(64, 64);
  Material* m = a->material();
  EXPECT_EQ(Material::PropertyToID("_MainTex"), Material::PropertyToID("_MainTex"));
  EXPECT_EQ(Material::PropertyName(Material::PropertyToID("_Rim_Power")), "_Rim_Power");
  EXPECT_FALSE(m->HasProperty("_Rim_Power"));
  // A property that was never set reads as 0, or as a clear colour, without being added.
  EXPECT_EQ(m->GetFloat("_Rim_Power"), 0.f);
  EXPECT_EQ(m->GetColor("_Rim_Color"), Color::Clear());

  m->SetMainTexture(&fog);
  EXPECT_EQ(m->mainTexture(), &fog);
  EXPECT_TRUE(m->HasProperty("_MainTex"));
  // The texture went to a's copy, so the shared body has none.
  EXPECT_EQ(body.mainTexture(), nullptr);
}

TEST_F(RendererTest, InstanceHandlesEmptyWithTheRendererAndWithNewSlots) {
  Ref<Material> own(a->materials()[0]);
  // Replacing the list destroys the copies made for the old slots, even though the renderer lives
  // on.
  a->SetSharedMaterials({&outline});
  EXPECT_FALSE(own);  // the copy went with its slot
  Ref<Material> next(a->material());
  DestroyImmediate(a->gameObject());
  EXPECT_FALSE(next);

  Material* gone = nullptr;
  {
    // Destroyed at the closing brace while b still lists it; the slot then reads null, and no copy
    // is made from it.
    Material temporary;
    b->SetSharedMaterials({&temporary, nullptr});
    gone = &temporary;
  }
  EXPECT_EQ(b->sharedMaterials()[0], nullptr);  // a shared material that is gone reads null
  EXPECT_EQ(b->materials()[0], nullptr);
  EXPECT_EQ(b->material(), nullptr);
  (void)gone;
}

TEST_F(RendererTest, TrailsEmitAndClear) {
  TrailRenderer* trail = GameObject::Create("Trail")->AddComponent<TrailRenderer>();
  EXPECT_TRUE(trail->emitting());
  trail->SetEmitting(false);
  trail->Clear();
  EXPECT_FALSE(trail->emitting());
  EXPECT_EQ(trail->ClearCount(), 1);
}

}  // namespace
}  // namespace dreeve::test
