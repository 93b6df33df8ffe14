// A fixture for tests that draw: an offscreen app (EGL without a display,
// Mesa's llvmpipe in CI) of a small portrait frame, with helpers to build a
// top-down scene and read pixels back at world points.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/core/core.h"
#include "engine/render/render.h"

namespace ph::testing {

// The frame is the game's 1080 x 1920 screen at a fifth of its size.
constexpr int FrameWidth = 216;
constexpr int FrameHeight = 384;

class OffscreenTest : public ::testing::Test {
protected:
    void StartApp(bool gles = false, int samples = 4) {
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        AppConfig config;
        config.mode = AppMode::Offscreen;
        config.width = FrameWidth;
        config.height = FrameHeight;
        config.gles = gles;
        config.msaaSamples = samples;
        config.shadowMapSize = 1024;
        Result<std::unique_ptr<App>> app = App::Create(config);
        ASSERT_TRUE(app) << app.Error();
        app_ = std::move(app).Value();
        renderer_ = app_->GetRenderer();
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        Engine::Reset();
        app_.reset();
    }

    // The game's camera: straight down from above, 10.8 units across.
    Camera* AddTopDownCamera(const Color& background) {
        Node* n = Engine::GetScene().CreateNode("Main Camera");
        n->SetTag("MainCamera");
        n->SetPosition({0, 20, 0});
        n->SetRotation(LookRotation({0, -1, 0}, {0, 0, 1}));
        Camera* c = n->AddComponent<Camera>();
        c->SetOrthographicSize(static_cast<float>(FrameHeight) * 5.4f /
                               static_cast<float>(FrameWidth));
        c->SetBackgroundColor(background);
        return c;
    }
    // The sun from the upper left of the screen, high up.
    Light* AddLight() {
        Node* n = Engine::GetScene().CreateNode("Light");
        n->SetRotation(LookRotation(LightTravel(), {0, 0, 1}));
        return n->AddComponent<Light>();
    }
    static Vec3 LightTravel() { return glm::normalize(Vec3(0.5f, -1.0f, -0.6f)); }

    static MeshRenderer* Spawn(const std::shared_ptr<Mesh>& mesh,
                               const std::shared_ptr<Material>& material, const Vec3& position) {
        Node* n = Engine::GetScene().CreateNode(mesh->Name());
        n->SetPosition(position);
        auto* r = n->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->SetSharedMaterial(material);
        return r;
    }
    static std::shared_ptr<Material> Paint(const Color& c, float glossiness = 0.5f) {
        auto m = Material::Create();
        m->SetColor("_Color", c);
        m->SetFloat("_Glossiness", glossiness);
        return m;
    }

    // Runs frames and reads the last one back.
    Image Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) app_->RunFrame();
        Result<Image> image = renderer_->ReadPixels();
        EXPECT_TRUE(image) << image.Error();
        return image ? std::move(image).Value() : Image();
    }
    // The pixel a world point lands on.
    static Color32 PixelAt(const Image& image, const Camera& camera, const Vec3& world) {
        const Vec3 s = camera.WorldToScreenPoint(world);
        const int x = std::clamp(static_cast<int>(s.x), 0, image.Width() - 1);
        const int y = std::clamp(image.Height() - 1 - static_cast<int>(s.y), 0, image.Height() - 1);
        return image.At(x, y);
    }
    static float Luminance(Color32 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

    std::unique_ptr<App> app_;
    Renderer* renderer_ = nullptr;
};

// Prints a pixel in failure messages.
inline std::string Describe(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

}  // namespace ph::testing
