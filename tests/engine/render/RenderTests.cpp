// Drawing offscreen: a small reference scene checked by probing pixels with
// tolerant comparisons (drivers differ in the last bits, so no golden image),
// CJK text, the draw-call count of instanced items, shader errors, sprites,
// particles and screenshots. Every case runs where there is no display.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/render/MeshMerger.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace ph::testing {
namespace {

TEST(Renderer, WithoutAGlContextIsAnErrorNotACrash) {
    Result<std::unique_ptr<Renderer>> r = Renderer::Create({});
    ASSERT_FALSE(r);
    EXPECT_NE(r.Error().find("no GL context"), std::string::npos) << r.Error();
    EXPECT_EQ(Renderer::Current(), nullptr);
}

// --- the reference scene, on desktop GL and on GL ES -------------------------

class ReferenceScene : public OffscreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReferenceScene, FloorBoxSphereAndTheBoxsShadow) {
    StartApp(GetParam());
    if (HasFatalFailure()) return;
    EXPECT_EQ(renderer_->Profile(), GetParam() ? ShaderProfile::Es30 : ShaderProfile::Desktop33);
    Camera* camera = AddTopDownCamera({0.2f, 0.2f, 0.2f, 1});
    AddLight();
    const Color cream{0.98f, 0.90f, 0.80f, 1};
    Spawn(MeshBuilder("Floor").Quad({14, 24}, {1, 1, 1}).Build(), Paint(cream, 0.1f), {0, 0, 0})
        ->SetCastShadows(false);
    const Vec3 boxAt{-1.5f, 0.5f, 1.5f}, sphereAt{2, 0.6f, -2};
    Spawn(MeshBuilder("Box").RoundedBox({1.2f, 1, 1.2f}, 0.1f, {1, 1, 1}).Build(),
          Paint({0.85f, 0.15f, 0.12f, 1}), boxAt);
    Spawn(MeshBuilder("Ball").Sphere(0.6f, {1, 1, 1}).Build(), Paint({0.15f, 0.35f, 0.9f, 1}),
          sphereAt);
    const Image image = Draw(2);
    ASSERT_EQ(image.Width(), FrameWidth);
    ASSERT_EQ(image.Height(), FrameHeight);

    // The floor away from everything: its own warm colour, lit.
    const Color32 floor = PixelAt(image, *camera, {3.5f, 0, 5});
    EXPECT_GT(floor.r, 200) << Describe(floor);
    EXPECT_GE(floor.r, floor.g) << Describe(floor);
    EXPECT_GT(floor.g, floor.b) << Describe(floor);

    // The top of the box and of the ball in their own colours.
    const Color32 box = PixelAt(image, *camera, boxAt + Vec3(0, 0.5f, 0));
    EXPECT_GT(box.r, 140) << Describe(box);
    EXPECT_LT(box.g, 90) << Describe(box);
    EXPECT_LT(box.b, 90) << Describe(box);
    const Color32 ball = PixelAt(image, *camera, sphereAt + Vec3(0, 0.6f, 0));
    EXPECT_GT(ball.b, 150) << Describe(ball);
    EXPECT_LT(ball.r, ball.b / 2) << Describe(ball);

    // The light travels towards +x and -z, so the box's shadow lies on that
    // side of it; the opposite side is lit. The shadow is darker, but not black.
    const Vec3 away = glm::normalize(Vec3(LightTravel().x, 0, LightTravel().z));
    const Color32 shadow = PixelAt(image, *camera, Vec3(boxAt.x, 0, boxAt.z) + away * 1.0f);
    const Color32 lit = PixelAt(image, *camera, Vec3(boxAt.x, 0, boxAt.z) - away * 1.2f);
    EXPECT_LT(Luminance(shadow), 0.85f * Luminance(lit))
        << "shadow " << Describe(shadow) << " lit " << Describe(lit);
    EXPECT_GT(Luminance(shadow), 0.4f * Luminance(lit)) << "shadow " << Describe(shadow);
    EXPECT_GT(shadow.r, shadow.b) << "a shadow keeps the floor's warmth " << Describe(shadow);

    // Without the light's shadows the same spot is as bright as the lit side.
    Light::Main()->SetShadows(false);
    const Image unshadowed = Draw();
    const Color32 noShadow = PixelAt(unshadowed, *camera, Vec3(boxAt.x, 0, boxAt.z) + away * 1.0f);
    EXPECT_NEAR(Luminance(noShadow), Luminance(lit), 8) << Describe(noShadow);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ReferenceScene, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Gles30" : "Desktop33"; });

// --- text ---------------------------------------------------------------------------

class OffscreenText : public OffscreenTest {};

TEST_F(OffscreenText, CjkTextDrawsInsideItsMeasuredBox) {
    StartApp();
    if (HasFatalFailure()) return;
    AddTopDownCamera({1, 1, 1, 1});
    Result<std::shared_ptr<Font>> font = Font::LoadDefault(true);
    ASSERT_TRUE(font) << font.Error();
    const Vec2 topLeft{20, 300};
    const float size = 36;
    const TextLayout layout =
        renderer_->Overlay().AddText(**font, "你好世界", topLeft, size, {0.1f, 0.6f, 0.2f, 1});
    const Image image = Draw();

    // Inked pixels are the text's green and lie inside the block.
    int inside = 0, outside = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Color32 c = image.At(x, y);
            const bool green = c.g > 100 && c.r < 120 && c.b < 120;
            if (!green) continue;
            const float sx = static_cast<float>(x) + 0.5f,
                        sy = static_cast<float>(image.Height() - y) - 0.5f;
            const bool inBox = sx >= topLeft.x - 1 && sx <= topLeft.x + layout.width + 1 &&
                               sy <= topLeft.y + 1 && sy >= topLeft.y - layout.height - 1;
            (inBox ? inside : outside)++;
        }
    }
    EXPECT_EQ(outside, 0);
    // Four dense ideographs of 36 px ink a good part of their box.
    EXPECT_GT(inside, static_cast<int>(layout.width * size * 0.15f)) << "inked " << inside;
    EXPECT_NEAR(layout.width, 4 * size, 2);
    EXPECT_GE(renderer_->Stats().overlayDrawCalls, 1);
}

TEST_F(OffscreenText, ThaiAndHindiDrawShapedWithInkWhereTheMarksStack) {
    StartApp();
    if (HasFatalFailure()) return;
    AddTopDownCamera({1, 1, 1, 1});
    Result<std::shared_ptr<Font>> font = Font::LoadDefault(false);
    ASSERT_TRUE(font) << font.Error();
    for (const char* family : {"Noto Sans Thai", "Noto Sans Devanagari"}) {
        Result<std::shared_ptr<Font>> extra =
            Font::LoadSystem(family, "Regular", (*font)->Options());
        ASSERT_TRUE(extra) << extra.Error();
        (*font)->AddFallback(std::move(extra).Value());
    }
    const float size = 48;
    const Color ink{0.1f, 0.6f, 0.2f, 1};
    // Thai: a consonant with a vowel and a tone mark stacked above it; Hindi:
    // "hindi", an i sign written before its consonant and a conjunct.
    const Vec2 thaiAt{20, 330}, hindiAt{20, 200};
    const TextLayout thai =
        renderer_->Overlay().AddText(**font, "\u0E17\u0E35\u0E48", thaiAt, size, ink);
    const TextLayout hindi = renderer_->Overlay().AddText(
        **font, "\u0939\u093F\u0928\u094D\u0926\u0940", hindiAt, size, ink);
    const Image image = Draw();
    ASSERT_EQ(thai.glyphs.size(), 3u);
    ASSERT_GE(hindi.glyphs.size(), 3u);

    auto green = [&](int x, int y) {
        const Color32 c = image.At(x, y);
        return c.g > 100 && c.r < 150 && c.b < 150;
    };
    // Inked pixels within a glyph's box (less its distance-field margin),
    // the box given in text coordinates from `at`.
    const float margin = static_cast<float>((*font)->Options().spread) * thai.scale;
    auto inkIn = [&](Vec2 at, const PlacedGlyph& g, float aboveY = -1e9f) {
        int n = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const float sx = static_cast<float>(x) + 0.5f,
                            sy = static_cast<float>(image.Height() - y) - 0.5f;
                const Vec2 p = Vec2(sx, sy) - at;
                if (p.x < g.min.x + margin || p.x > g.max.x - margin ||
                    p.y < std::max(g.min.y + margin, aboveY) || p.y > g.max.y - margin)
                    continue;
                if (green(x, y)) ++n;
            }
        return n;
    };
    // The tone mark is inked above the vowel's box: it stacked, rather than
    // being drawn into the vowel.
    const PlacedGlyph &vowel = thai.glyphs[1], &tone = thai.glyphs[2];
    EXPECT_GT(inkIn(thaiAt, tone, vowel.max.y - margin), 5);
    EXPECT_GT(inkIn(thaiAt, vowel), 5);
    // Probed on the picture alone: the Thai block's ink reaches well above
    // the vowel's top (unshaped, the tone mark lies on the vowel).
    float topInk = -1e9f;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const float sx = static_cast<float>(x) + 0.5f,
                        sy = static_cast<float>(image.Height() - y) - 0.5f;
            if (sx < thaiAt.x - 2 || sx > thaiAt.x + thai.width + 2 || sy < thaiAt.y - thai.height)
                continue;
            if (green(x, y)) topInk = std::max(topInk, sy);
        }
    EXPECT_GT(topInk - (thaiAt.y + vowel.max.y - margin), size * 0.08f);
    // Every glyph of the Hindi word has ink, the reordered i sign first.
    for (const PlacedGlyph& g : hindi.glyphs) EXPECT_GT(inkIn(hindiAt, g), 5);
    // And no ink strays out of either block.
    int outside = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            if (!green(x, y)) continue;
            const float sx = static_cast<float>(x) + 0.5f,
                        sy = static_cast<float>(image.Height() - y) - 0.5f;
            bool in = false;
            for (const auto& [at, l] : {std::pair{thaiAt, &thai}, std::pair{hindiAt, &hindi}})
                in = in || (sx >= at.x - 2 && sx <= at.x + l->width + 2 && sy <= at.y + 2 &&
                            sy >= at.y - l->height - 2);
            if (!in) ++outside;
        }
    EXPECT_EQ(outside, 0);
}

TEST_F(OffscreenText, OutlinedWorldTextUsesBothColours) {
    StartApp();
    if (HasFatalFailure()) return;
    Camera* camera = AddTopDownCamera({0, 0, 0, 1});
    Result<std::shared_ptr<Font>> font = Font::LoadDefault(true);
    ASSERT_TRUE(font) << font.Error();
    Node* n = Engine::GetScene().CreateNode("Label");
    n->SetPosition({0, 1, 0});
    n->SetRotation(camera->GetNode()->Rotation());  // facing the camera
    auto* text = n->AddComponent<TextRenderer>();
    text->SetFont(*font);
    text->SetText("星");
    text->SetFontSize(4);
    text->SetColor({1, 1, 0, 1});
    text->SetOutline({1, 0, 1, 1}, 0.3f);
    const Image image = Draw();
    int yellow = 0, magenta = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const Color32 c = image.At(x, y);
            if (c.r > 200 && c.g > 200 && c.b < 60) ++yellow;
            if (c.r > 200 && c.g < 60 && c.b > 200) ++magenta;
        }
    EXPECT_GT(yellow, 200);
    EXPECT_GT(magenta, 100);
    // Centred on its node, as anchored by default.
    const Color32 centre = PixelAt(image, *camera, {0, 1, 0});
    EXPECT_GT(Luminance(centre), 30) << Describe(centre);
}

// --- instancing ------------------------------------------------------------------------

class OffscreenBatches : public OffscreenTest {};

TEST_F(OffscreenBatches, TwoHundredItemsOfTwentyKindsTakeAFewDrawsAPassAndStillOnesNoUploads) {
    StartApp();
    if (HasFatalFailure()) return;
    AddTopDownCamera({0.9f, 0.85f, 0.8f, 1});
    AddLight();
    auto toy = Paint({1, 1, 1, 1}, 0.7f);
    std::vector<std::shared_ptr<Mesh>> kinds;
    for (int k = 0; k < 20; ++k)
        kinds.push_back(
            MeshBuilder("Kind" + std::to_string(k))
                .RoundedBox({0.5f, 0.4f, 0.5f}, 0.1f, {0.05f * k, 0.5f, 1 - 0.05f * k, 1})
                .Sphere(0.15f, {1, 0.8f, 0.2f, 1}, MeshBuilder::Place({0, 0.3f, 0}))
                .Build());
    std::vector<MeshRenderer*> items;
    for (int i = 0; i < 200; ++i)
        items.push_back(Spawn(kinds[static_cast<std::size_t>(i % 20)], toy,
                              {-4.5f + 0.5f * static_cast<float>(i % 19), 0.2f,
                               -8 + 0.8f * static_cast<float>(i / 19)}));
    Draw();
    RenderStats s = renderer_->Stats();
    // One material: its items are merged into a few chunks (as few as their
    // vertices fill, and one partly filled), one draw each in both passes,
    // however many kinds of mesh they are.
    std::size_t vertices = 0;
    for (const MeshRenderer* item : items) vertices += item->GetMesh()->VertexCount();
    const int chunks = s.opaqueDrawCalls;
    EXPECT_GE(chunks, 1);
    EXPECT_LE(chunks, static_cast<int>(vertices / MeshMerger::ChunkVertices) + 2);
    EXPECT_EQ(s.shadowDrawCalls, chunks);
    EXPECT_EQ(s.meshInstances, 200);
    EXPECT_LE(s.drawCalls, 20);

    // A heap at rest: nothing is uploaded again, last frame's shadow map serves.
    Draw();
    s = renderer_->Stats();
    EXPECT_EQ(s.mergedUploads, 0);
    EXPECT_EQ(s.meshUploads, 0);
    EXPECT_TRUE(s.shadowMapReused);

    // A tint stays in its draw; an own material instance is one draw more.
    // Nothing moved, so the shadow map still serves.
    items[0]->SetTint({1, 0.5f, 0.5f, 1});
    items[1]->MaterialInstance()->SetColor("_Color", {0, 1, 0, 1});
    Draw();
    s = renderer_->Stats();
    EXPECT_EQ(s.opaqueDrawCalls, chunks + 1);
    EXPECT_EQ(s.meshInstances, 200);
    EXPECT_TRUE(s.shadowMapReused);
    EXPECT_EQ(s.shadowDrawCalls, 0);

    // One item moving redraws the shadow map and uploads its own chunk only.
    items[7]->GetNode()->SetPosition(items[7]->GetNode()->Position() + Vec3(0.3f, 0, 0));
    Draw();
    s = renderer_->Stats();
    EXPECT_FALSE(s.shadowMapReused);
    EXPECT_EQ(s.shadowDrawCalls, chunks + 1);
    EXPECT_EQ(s.mergedUploads, 1);
}

// Merged and instanced drawing make the same picture: turned, mirrored,
// scaled, parented, tinted, not receiving or not casting shadows.
class MergedPicture : public OffscreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MergedPicture, IsTheInstancedPicture) {
    StartApp(GetParam());
    if (HasFatalFailure()) return;
    AddTopDownCamera({0.2f, 0.2f, 0.2f, 1});
    AddLight();
    Spawn(MeshBuilder("Floor").Quad({14, 24}, {1, 1, 1}).Build(), Paint({0.98f, 0.9f, 0.8f, 1}),
          {0, 0, 0})
        ->SetCastShadows(false);
    auto toy = Paint({1, 1, 1, 1}, 0.7f);
    auto duck = MeshBuilder("Duck")
                    .Sphere(0.5f, {1, 0.85f, 0.2f, 1}, MeshBuilder::Place({0, 0.5f, 0}))
                    .Frustum(0.1f, 0.2f, 0.5f, {1, 0.5f, 0.1f, 1},
                             MeshBuilder::Place({0.6f, 0.6f, 0}, {0, 0, 90}))
                    .Build();
    auto block =
        MeshBuilder("Block").RoundedBox({1, 0.6f, 0.8f}, 0.1f, {0.3f, 0.5f, 0.9f, 1}).Build();
    Spawn(duck, toy, {-2, 0, 4})->GetNode()->SetLocalEulerAngles({0, 35, 0});
    Node* mirrored = Spawn(duck, toy, {2, 0, 4})->GetNode();
    mirrored->SetLocalScale({-1, 1, 1});
    Spawn(block, toy, {-2, 0.3f, 0})->SetTint({1, 0.4f, 0.4f, 1});
    Spawn(block, toy, {2, 0.3f, 0})->SetReceiveShadows(false);
    Spawn(duck, toy, {0, 0, -3})->SetCastShadows(false);
    Node* parent = Engine::GetScene().CreateNode("Parent");
    parent->SetPosition({0, 0, -7});
    parent->SetLocalEulerAngles({0, -50, 0});
    parent->SetLocalScale({1.3f, 0.8f, 1.3f});
    MeshRenderer* child = Spawn(block, toy, {0, 0, 0});
    child->GetNode()->SetParent(parent, false);
    child->GetNode()->SetLocalPosition({1, 0.3f, 0});

    renderer_->SetMergeSmallMeshes(false);
    const Image instanced = Draw(2);
    ASSERT_EQ(renderer_->Stats().meshInstances, 7);
    renderer_->SetMergeSmallMeshes(true);
    const Image merged = Draw(2);
    ASSERT_LE(renderer_->Stats().opaqueDrawCalls, 2) << "the floor's material, the toys' one";
    ASSERT_EQ(renderer_->Stats().meshInstances, 7);

    int differing = 0, worst = 0;
    for (int y = 0; y < merged.Height(); ++y)
        for (int x = 0; x < merged.Width(); ++x) {
            const Color32 a = instanced.At(x, y), b = merged.At(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            worst = std::max(worst, d);
            if (d > 6) ++differing;
        }
    // Float rounding may move an edge pixel or two, nothing more.
    EXPECT_LE(differing, merged.Width() * merged.Height() / 500) << "worst difference " << worst;
}

INSTANTIATE_TEST_SUITE_P(Profiles, MergedPicture, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Gles30" : "Desktop33"; });

TEST_F(OffscreenBatches, AMergedItemOnALayerTheCameraLeavesOutIsNotDrawn) {
    StartApp();
    if (HasFatalFailure()) return;
    Camera* camera = AddTopDownCamera({0, 0, 0, 1});
    AddLight();
    auto ball = MeshBuilder("Ball").Sphere(0.8f, {1, 1, 1}).Build();
    auto red = Paint({1, 0, 0, 1});
    const Vec3 places[] = {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}};
    std::vector<MeshRenderer*> balls;
    for (const Vec3& at : places) balls.push_back(Spawn(ball, red, at));
    balls[1]->GetNode()->SetLayer(5);
    camera->SetCullingMask(~(1u << 5));
    const Image image = Draw();
    EXPECT_EQ(renderer_->Stats().meshInstances, 2);
    EXPECT_GT(PixelAt(image, *camera, {-2, 0.8f, 0}).r, 100);
    EXPECT_LT(PixelAt(image, *camera, {0, 0.8f, 0}).r, 10) << "left out";
    EXPECT_GT(PixelAt(image, *camera, {2, 0.8f, 0}).r, 100);
}

TEST_F(OffscreenBatches, AShadowFollowsItsCasterWhenTheHeapIsOtherwiseStill) {
    StartApp();
    if (HasFatalFailure()) return;
    Camera* camera = AddTopDownCamera({0, 0, 0, 1});
    AddLight();
    Spawn(MeshBuilder("Floor").Quad({14, 24}, {1, 1, 1}).Build(), Paint({1, 1, 1, 1}, 0), {0, 0, 0})
        ->SetCastShadows(false);
    MeshRenderer* box = Spawn(MeshBuilder("Box").Box({1, 2, 1}, {1, 1, 1}).Build(),
                              Paint({1, 0, 0, 1}), {-2, 1, 0});
    const Vec3 away = glm::normalize(Vec3(LightTravel().x, 0, LightTravel().z));
    const Vec3 behindOld = Vec3(-2, 0, 0) + away * 1.0f;
    const float litOld = Luminance(PixelAt(Draw(), *camera, behindOld));
    Draw();  // the map is reused now
    box->GetNode()->SetPosition({2, 1, 0});
    const Image moved = Draw();
    EXPECT_GT(Luminance(PixelAt(moved, *camera, behindOld)), litOld * 1.15f)
        << "the old shadow is gone";
    EXPECT_LT(Luminance(PixelAt(moved, *camera, Vec3(2, 0, 0) + away * 1.0f)), litOld * 1.05f)
        << "and falls at the new place";
}

// --- shader errors ------------------------------------------------------------------------

class OffscreenShaders : public OffscreenTest {};

TEST_F(OffscreenShaders, BuiltInShadersCompileForBothDialects) {
    StartApp();
    if (HasFatalFailure()) return;
    for (const char* name : {"Standard", "Unlit", "ShadowCaster", "Quad"})
        for (ShaderProfile p : {ShaderProfile::Desktop33, ShaderProfile::Es30}) {
            Result<void> r = renderer_->CompileShader(name, p);
            EXPECT_TRUE(r) << name << ": " << r.Error();
        }
}

TEST_F(OffscreenShaders, ACompileErrorIsAValueWithTheLogAndTheFrameGoesOn) {
    StartApp();
    if (HasFatalFailure()) return;
    std::vector<std::string> errors;
    Log::SetSink([&](LogSeverity severity, std::string_view line) {
        if (severity == LogSeverity::Error) errors.emplace_back(line);
    });
    const ShaderSource* standard = ShaderLibrary::Find("Standard");
    ASSERT_NE(standard, nullptr);
    ShaderSource broken = *standard;
    broken.fragment =
        "layout(location = 0) out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0) +; }\n";
    ShaderLibrary::Register("BrokenToy", broken);

    Result<void> r = renderer_->CompileShader("BrokenToy");
    ASSERT_FALSE(r);
    EXPECT_NE(r.Error().find("BrokenToy"), std::string::npos) << r.Error();
    EXPECT_NE(r.Error().find("fragment"), std::string::npos) << r.Error();
    EXPECT_NE(r.Error().find("rror"), std::string::npos) << "the driver's log: " << r.Error();
    EXPECT_FALSE(renderer_->CompileShader("NoSuchShader"));

    // Things drawn with it are left out; everything else is drawn.
    Camera* camera = AddTopDownCamera({0, 0, 0, 1});
    AddLight();
    auto cube = MeshBuilder("Cube").Box({2, 1, 2}, {1, 1, 1}).Build();
    Spawn(cube, Material::Create("BrokenToy"), {-2, 0.5f, 0});
    Spawn(cube, Paint({0, 0.8f, 0, 1}), {2, 0.5f, 0});
    const Image image = Draw(3);
    EXPECT_EQ(PixelAt(image, *camera, {-2, 1, 0}), (Color32{0, 0, 0, 255}));
    EXPECT_GT(PixelAt(image, *camera, {2, 1, 0}).g, 100);
    ASSERT_EQ(errors.size(), 1u) << "said once, not every frame";
    EXPECT_NE(errors[0].find("BrokenToy"), std::string::npos);
    Log::SetSink({});

    // Registering it anew, fixed, brings it back.
    ShaderLibrary::Register("BrokenToy", *standard);
    EXPECT_TRUE(renderer_->CompileShader("BrokenToy"));
    EXPECT_NE(PixelAt(Draw(), *camera, {-2, 1, 0}), (Color32{0, 0, 0, 255}));
}

// --- sprites, particles, screenshots ---------------------------------------------------------

class OffscreenPictures : public OffscreenTest {};

TEST_F(OffscreenPictures, SpritesDrawWhereTheCameraMapsThemAndBlend) {
    StartApp();
    if (HasFatalFailure()) return;
    Camera* camera = AddTopDownCamera({1, 1, 1, 1});
    auto red = Texture::FromImage("Red", Image(32, 32, {230, 20, 20, 255}));
    auto sprite = Sprite::FromTexture(red, 32);  // one unit wide
    auto place = [&](Vec3 at, Color color, int order) {
        Node* n = Engine::GetScene().CreateNode("Sprite");
        n->SetPosition(at);
        n->SetRotation(camera->GetNode()->Rotation());
        auto* s = n->AddComponent<SpriteRenderer>();
        s->SetSprite(sprite);
        s->SetColor(color);
        s->SetSortingOrder(order);
        return s;
    };
    place({-2, 0, 3}, {1, 1, 1, 1}, 0);
    place({2, 0, -3}, {1, 1, 1, 0.5f}, 0);
    // Sorting order wins over distance: the higher one covers the other.
    place({0, 5, 0}, {0, 0, 1, 1}, 0);
    place({0, 1, 0}, {1, 1, 1, 1}, 3);
    const Image image = Draw();
    const Color32 solid = PixelAt(image, *camera, {-2, 0, 3});
    EXPECT_GT(solid.r, 200) << Describe(solid);
    EXPECT_LT(solid.g, 40) << Describe(solid);
    const Color32 half = PixelAt(image, *camera, {2, 0, -3});
    EXPECT_NEAR(half.g, 137, 12) << "half red over white " << Describe(half);
    EXPECT_GT(PixelAt(image, *camera, {0, 1, 0}).r, 200);
    EXPECT_EQ(PixelAt(image, *camera, {3.5f, 0, 6}), (Color32{255, 255, 255, 255}));
}

// A picture decoded from its file's bytes lets its texels go once uploaded,
// and decodes them again when an upload needs them (here a sampling change);
// pictures made in memory, and one changed through its texels, keep theirs.
TEST_F(OffscreenPictures, ADecodedPictureLetsItsTexelsGoOnceUploadedAndDecodesThemAgain) {
    StartApp();
    if (HasFatalFailure()) return;
    Camera* camera = AddTopDownCamera({1, 1, 1, 1});
    const Image red(32, 32, {230, 20, 20, 255});
    Result<Bytes> png = red.EncodePng();
    ASSERT_TRUE(png) << png.Error();
    Result<std::shared_ptr<Texture>> decoded = Texture::Decode(*png, "Red", "red.png");
    ASSERT_TRUE(decoded) << decoded.Error();
    std::shared_ptr<Texture> texture = *decoded;
    auto made = Texture::FromImage("Made", red);
    auto place = [&](const std::shared_ptr<Texture>& t, Vec3 at) {
        Node* n = Engine::GetScene().CreateNode("Sprite");
        n->SetPosition(at);
        n->SetRotation(camera->GetNode()->Rotation());
        n->AddComponent<SpriteRenderer>()->SetSprite(Sprite::FromTexture(t, 32));
    };
    place(texture, {-2, 0, 0});
    place(made, {2, 0, 0});
    EXPECT_GT(PixelAt(Draw(), *camera, {-2, 0, 0}).r, 200);
    EXPECT_FALSE(texture->HoldsTexels());
    EXPECT_TRUE(made->HoldsTexels());

    texture->SetFilter(TextureFilter::Nearest);
    const Color32 again = PixelAt(Draw(), *camera, {-2, 0, 0});
    EXPECT_GT(again.r, 200) << Describe(again);
    EXPECT_LT(again.g, 40) << Describe(again);
    EXPECT_FALSE(texture->HoldsTexels());
    const std::span<const std::uint8_t> back = texture->Texels();
    EXPECT_TRUE(std::equal(back.begin(), back.end(), red.Pixels().begin(), red.Pixels().end()));

    // Painted blue through its texels: no longer its file's picture.
    std::span<std::uint8_t> texels = texture->MutableTexels();
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        texels[i] = 20;
        texels[i + 2] = 230;
    }
    texture->MarkDirty(0, 0, 32, 32);
    EXPECT_GT(PixelAt(Draw(), *camera, {-2, 0, 0}).b, 200);
    EXPECT_TRUE(texture->HoldsTexels());
}

TEST_F(OffscreenPictures, AStarBurstPutsGoldOnTheFrameThenFades) {
    StartApp();
    if (HasFatalFailure()) return;
    AddTopDownCamera({0.05f, 0.05f, 0.1f, 1});
    Node* n = Engine::GetScene().CreateNode("Burst");
    n->SetPosition({0, 1, 0});
    auto* burst = n->AddComponent<ParticleSystem>();
    burst->SetSettings(ParticleSettings::StarBurst());
    burst->Play();
    auto goldPixels = [](const Image& image) {
        int gold = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const Color32 c = image.At(x, y);
                if (c.r > 150 && c.g > 100 && c.b < c.g * 0.7) ++gold;
            }
        return gold;
    };
    EXPECT_GT(goldPixels(Draw(6)), 30);
    EXPECT_EQ(goldPixels(Draw(90)), 0);
    EXPECT_FALSE(burst->IsAlive());
}

TEST_F(OffscreenPictures, ScreenshotWritesThePngOfTheFrame) {
    StartApp();
    if (HasFatalFailure()) return;
    AddTopDownCamera({0.2f, 0.4f, 0.6f, 1});
    const Image frame = Draw();
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("pairheap-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer_->Screenshot(file.string()));
    Result<Image> back = Image::Load(file.string());
    std::filesystem::remove(file);
    ASSERT_TRUE(back) << back.Error();
    ASSERT_EQ(back->Width(), FrameWidth);
    ASSERT_EQ(back->Height(), FrameHeight);
    EXPECT_EQ(back->Pixels(), frame.Pixels());
    EXPECT_EQ(back->At(10, 10), (Color32{51, 102, 153, 255}));
    EXPECT_FALSE(renderer_->Screenshot("/nonexistent-folder/shot.png"));
}

}  // namespace
}  // namespace ph::testing
