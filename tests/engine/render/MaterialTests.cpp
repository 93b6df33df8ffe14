// Materials hand named values to shaders; what a material does not set
// comes from its shader's defaults, and an instance never changes the
// material it was copied from.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace ph {
namespace {

TEST(Material, NamedPropertiesFallBackToTheShadersDefaults) {
    auto m = Material::Create("Standard", "Toy");
    EXPECT_EQ(m->GetColor("_Color"), (Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.5f);
    EXPECT_FALSE(m->HasProperty("_Glossiness"));

    m->SetColor("_Color", {0.9f, 0.2f, 0.1f, 1});
    m->SetFloat("_Glossiness", 0.8f);
    m->SetVector("_Center", {1, 2, 0, 0});
    auto tex = Texture::Create("t", 2, 2, TextureFormat::Rgba8);
    m->SetTexture("_MainTex", tex);
    EXPECT_EQ(m->MainColor(), (Color{0.9f, 0.2f, 0.1f, 1}));
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.8f);
    EXPECT_EQ(m->GetVector("_Center"), Vec4(1, 2, 0, 0));
    EXPECT_EQ(m->GetTexture("_MainTex"), tex);
    // A name neither the material nor its shader knows reads as nothing.
    EXPECT_FLOAT_EQ(m->GetFloat("_Silder"), 0.0f);
    EXPECT_EQ(m->GetTexture("_Nothing"), nullptr);

    // Setting a name again replaces its value and keeps one entry.
    const auto count = m->Properties().size();
    m->SetFloat("_Glossiness", 0.1f);
    EXPECT_EQ(m->Properties().size(), count);
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.1f);
}

TEST(Material, AnInstanceIsIndependentOfTheSharedMaterial) {
    Engine::Reset();
    auto shared = Material::Create();
    shared->SetColor("_Color", {0, 0, 1, 1});
    Node* a = Engine::GetScene().CreateNode("A");
    Node* b = Engine::GetScene().CreateNode("B");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);
    const std::shared_ptr<Material> own = ra->MaterialInstance();
    EXPECT_NE(own, shared);
    EXPECT_NE(own->Id(), shared->Id());
    EXPECT_EQ(ra->MaterialInstance(), own);  // made once
    own->SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(shared->MainColor(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(rb->SharedMaterial(), shared);
    Engine::Reset();
}

}  // namespace
}  // namespace ph
