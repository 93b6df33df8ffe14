// Pictures headless: PNG in and out, atlases cut into sprites, flip-book
// animation, particle effects simulated without GL, and the 2D draw list's
// batching and clipping.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"

namespace ph {
namespace {

// Runs the picture code without a renderer: images through PNG and back, an atlas index joined
// with its page texture, components stepped by engine frames, a prefab, a texture loaded by path,
// and a list of 2D draws. Animation and particles move on only when Frames runs the engine, and
// every frame is a fixed 1/60 s, so a frame count stands for an exact time. The engine is reset
// around each fixture test, as scene, clock and random stream are shared. The draw list test needs
// none of these and stands outside the fixture.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
    }
    void TearDown() override { Engine::Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame();
    }
};

TEST_F(PictureTest, PngRoundTripKeepsEveryPixelAndBadBytesAreAnError) {
    // Unequal sides and one odd pixel in the far corner would reveal swapped axes or a flipped row
    // order. Its alpha of 128 also shows that colour is not multiplied by alpha on the way.
    Image image(3, 2, {10, 20, 30, 255});
    image.Set(2, 1, {250, 0, 125, 128});
    Result<Bytes> png = image.EncodePng();
    ASSERT_TRUE(png) << png.Error();
    Result<Image> back = Image::Decode(*png, "round trip");
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back->Pixels(), image.Pixels());
    EXPECT_EQ(back->At(2, 1), (Color32{250, 0, 125, 128}));

    // Begins like a PNG but breaks off, so a check of the first letters alone would not catch it.
    Result<Image> bad = Image::Decode(Bytes{0x89, 'P', 'N', 'G', 0, 0}, "broken.png");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.Error().find("broken.png"), std::string::npos) << bad.Error();
    EXPECT_FALSE(Image::Decode(Bytes{}, "empty.png"));
    EXPECT_FALSE(Texture::Load("/nonexistent/picture.png"));
}

TEST_F(PictureTest, AtlasSpritesAndTheirAnimationFrames) {
    // The frames are listed as 10, 2, 1 on purpose for the sequence check below. A rect is x, y,
    // width and height in pixels from the page's top left.
    Result<std::shared_ptr<AtlasAsset>> index = AtlasAsset::Parse(
        R"({"pages": [{"file": "fx_0.png", "width": 64, "height": 32}],
            "sprites": [{"name": "boom_10", "page": 0, "rect": [48, 0, 16, 16]},
                        {"name": "boom_2", "page": 0, "rect": [16, 0, 16, 16]},
                        {"name": "boom_1", "page": 0, "rect": [0, 0, 16, 16]},
                        {"name": "coin", "page": 0, "rect": [0, 16, 32, 16]}]})",
        "fx", "fx.atlas");
    ASSERT_TRUE(index) << index.Error();
    auto page = Texture::Create("fx_0", 64, 32, TextureFormat::Rgba8);
    Result<std::shared_ptr<SpriteAtlas>> atlas = SpriteAtlas::Create(**index, {page});
    ASSERT_TRUE(atlas) << atlas.Error();
    std::shared_ptr<Sprite> coin = (*atlas)->Find("coin");
    ASSERT_TRUE(coin);
    // The coin's rect on the 64 x 32 page gives 0 / 64 and 16 / 32 = 0.5 here, then 32 / 64 = 0.5
    // and 32 / 32 = 1 at the other corner. Its world size, 32 pixels to 0.32, means 100 pixels a
    // unit.
    EXPECT_EQ(coin->UvTopLeft(), Vec2(0, 0.5f));
    EXPECT_EQ(coin->UvBottomRight(), Vec2(0.5f, 1));
    EXPECT_EQ(coin->WorldSize(), Vec2(0.32f, 0.16f));
    EXPECT_EQ((*atlas)->Find("nothing"), nullptr);

    // Ordered by the number after the prefix; plain text order would put boom_10 before boom_2.
    const auto frames = (*atlas)->Sequence("boom_");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]->Name(), "boom_1");
    EXPECT_EQ(frames[1]->Name(), "boom_2");
    EXPECT_EQ(frames[2]->Name(), "boom_10");

    // A page of the wrong size is refused.
    auto wrong = Texture::Create("fx_0", 32, 32, TextureFormat::Rgba8);
    // The index promises a 64-pixel width, so its rects would not fit this texture. The error
    // names the page by its file in the index.
    Result<std::shared_ptr<SpriteAtlas>> refused = SpriteAtlas::Create(**index, {wrong});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().find("fx_0.png"), std::string::npos) << refused.Error();

    // The flip-book: 0.1 s a frame, then done.
    Node* n = Engine::GetScene().CreateNode("Boom");
    auto* renderer = n->AddComponent<SpriteRenderer>();
    auto* animation = n->AddComponent<SpriteAnimation>();
    int completed = 0;
    animation->SetFrameTime(0.1f);
    animation->SetOnComplete([&] { ++completed; });
    animation->SetFrames(frames);
    animation->Play();
    // Play shows the first frame at once, before any engine frame has run.
    EXPECT_EQ(renderer->GetSprite(), frames[0]);
    // One frame more than 0.1 s needs: 6 / 60 falls right on the boundary, where rounding could
    // decide either way.
    Frames(7);  // 0.117 s
    EXPECT_EQ(renderer->GetSprite(), frames[1]);
    Frames(6);  // 0.217 s
    EXPECT_EQ(renderer->GetSprite(), frames[2]);
    EXPECT_TRUE(animation->IsPlaying());
    Frames(6);  // 0.317 s: the last frame has had its time
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(completed, 1);
    // A finished animation leaves its last picture showing.
    EXPECT_EQ(renderer->GetSprite(), frames[2]);
    // Paused game: scaled time stands still, and so does the animation.
    animation->Play();
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(animation->FrameIndex(), 0);
}

TEST_F(PictureTest, ParticlesLiveTheirLifetimeAndLeaveTheSharedRandomAlone) {
    Random::Seed(42);
    // The first number after seeding with 42. Seeding again rewinds the stream, so the same number
    // must come out after the burst unless the particles drew from it.
    const int expected = Random::Range(0, 1000000);
    Random::Seed(42);

    Node* n = Engine::GetScene().CreateNode("Stars");
    auto* stars = n->AddComponent<ParticleSystem>();
    ParticleSettings s = ParticleSettings::StarBurst();
    s.burstCount = 12;
    // Equal ends of the range take the chance out of it, so all twelve die at the same known time.
    s.lifetime = {0.5f, 0.5f};
    s.gravity = {0, 0, -4};
    stars->SetSettings(s);
    stars->Play();
    // The whole burst exists as soon as Play returns, without a frame in between.
    EXPECT_EQ(stars->ParticleCount(), 12u);
    EXPECT_EQ(Random::Range(0, 1000000), expected)
        << "effects must not move the game's random stream";

    Frames(10);
    EXPECT_EQ(stars->ParticleCount(), 12u);
    for (const auto& p : stars->Particles()) {
        EXPECT_GT(glm::length(Vec2(p.position.x, p.position.z)), 0.1f) << "flying outwards";
        EXPECT_LT(p.velocity.z, 4.0f);
    }
    // 10 + 25 = 35 frames make 0.583 s, past the lifetime of 0.5 s.
    Frames(25);  // past half a second
    EXPECT_EQ(stars->ParticleCount(), 0u);
    EXPECT_FALSE(stars->IsAlive());

    // A looping sparkle keeps emitting; stopping lets it die out.
    auto* sparkle = Engine::GetScene().CreateNode("Sparkle")->AddComponent<ParticleSystem>();
    sparkle->SetSettings(ParticleSettings::Sparkle());
    sparkle->Play();
    Frames(120);
    EXPECT_TRUE(sparkle->IsEmitting());
    EXPECT_GT(sparkle->ParticleCount(), 0u);
    // Stop ends the emitting but lets living particles finish, hence the further second before the
    // system is dead.
    sparkle->Stop();
    Frames(60);
    EXPECT_FALSE(sparkle->IsAlive());
}

TEST_F(PictureTest, PrefabsNameRenderComponentsAndResourcesLoadPictures) {
    // Registration comes first: the prefab finds its components by their type names, and the
    // resource load needs a way to make a texture.
    RegisterRenderComponents();
    RegisterRenderAssets();
    Result<Prefab> prefab = Prefab::Parse(
        R"({"name": "Scene", "root": {"name": "Main Camera", "components": [
               {"type": "Camera", "orthographicSize": 9.6, "depth": 2},
               {"type": "Light", "intensity": 0.4, "shadows": false}]}})",
        "scene.prefab");
    ASSERT_TRUE(prefab) << prefab.Error();
    Result<Node*> node = prefab->Instantiate();
    ASSERT_TRUE(node) << node.Error();
    const Camera* camera = (*node)->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 9.6f);
    EXPECT_EQ(camera->Depth(), 2);
    const Light* light = (*node)->GetComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->Intensity(), 0.4f);
    EXPECT_FALSE(light->Shadows());

    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("pairheap-pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "ui");
    Result<Bytes> png = Image(5, 3, {1, 2, 3, 255}).EncodePng();
    ASSERT_TRUE(png);
    ASSERT_TRUE(FileBytes::Write(root / "ui" / "coin.png", *png));
    // Asked for without the extension; the texture is named after the last part of the path.
    Result<std::shared_ptr<Texture>> coin = Resources(root).Load<Texture>("ui/coin");
    // Removed before the result is checked, so a failed load leaves no files behind.
    std::filesystem::remove_all(root);
    ASSERT_TRUE(coin) << coin.Error();
    EXPECT_EQ((*coin)->Name(), "coin");
    EXPECT_EQ((*coin)->Width(), 5);
    EXPECT_EQ((*coin)->Height(), 3);
}

TEST(DrawList2D, NeighboursShareADrawUntilTextureOrClipChanges) {
    auto a = Texture::Create("a", 4, 4, TextureFormat::Rgba8);
    auto b = Texture::Create("b", 4, 4, TextureFormat::Rgba8);
    DrawList2D list;
    list.AddImage(a, {0, 0, 10, 10}, {0, 0}, {1, 1}, {});
    list.AddImage(a, {10, 0, 10, 10}, {0, 0}, {1, 1}, {});
    list.AddImage(b, {20, 0, 10, 10}, {0, 0}, {1, 1}, {});
    list.PushClipRect({0, 0, 50, 50});
    list.PushClipRect({40, 40, 100, 100});  // nested: the overlap only
    // Same texture as the draw before, but the clip changed, so a new command starts. The image
    // lies wholly outside the clip and is still recorded.
    list.AddImage(b, {0, 0, 10, 10}, {0, 0}, {1, 1}, {});
    list.PopClipRect();
    // A plain rectangle uses the shared white texture. After the pop the outer clip applies again.
    list.AddRect({0, 0, 5, 5}, {1, 0, 0, 1});
    list.PopClipRect();
    list.PopClipRect();  // one too many is harmless

    const auto& c = list.Commands();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].texture, a);
    EXPECT_EQ(c[0].indexCount, 12u);
    EXPECT_EQ(c[1].texture, b);
    EXPECT_FALSE(c[1].clipped);
    EXPECT_TRUE(c[2].clipped);
    // The overlap of 0 to 50 and 40 to 140 is 40 to 50 on both axes, so 10 wide and 10 high.
    EXPECT_EQ(c[2].clip, (Rect{40, 40, 10, 10}));
    EXPECT_EQ(c[3].texture, Texture::White());
    EXPECT_EQ(c[3].clip, (Rect{0, 0, 50, 50}));
    // Each rectangle takes two triangles, 6 indices: 12 for the first command and 6 each for the
    // next two make 24.
    EXPECT_EQ(c[3].firstIndex, 24u);
    EXPECT_EQ(list.Indices().size(), 30u);

    // Triangles with an index past their vertices are dropped, never read.
    const Vertex2D v[] = {{{0, 0}, {0, 0}, {}}, {{1, 0}, {1, 0}, {}}, {{0, 1}, {0, 1}, {}}};
    // With three vertices, index 9 spoils the second triangle alone; the first is kept, so the
    // count goes from 30 to 33.
    const std::uint32_t indices[] = {0, 1, 2, 0, 2, 9};
    list.AddTriangles(a, v, indices);
    EXPECT_EQ(list.Indices().size(), 33u);
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.Vertices().empty());
}

}  // namespace
}  // namespace ph
