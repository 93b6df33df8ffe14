// The camera's screen/world mapping, headless: the game picks items with
// ScreenPointToRay and drags them with ScreenToWorldPoint, so the mapping
// must agree with itself and with the matrices the renderer draws with.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace ph {
namespace {

// Puts cameras into the engine's scene under a global screen size and checks where points land in
// both directions. Fixed pixel and world pairs pin down the axes and scale; a table of screens,
// placements and viewports then compares the mapping with the view-projection matrix and with
// rays. The last test covers which camera counts as the main one. Scene and screen size outlive a
// test, so they are set before each one and put back after it.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::SetFixedFrameStep(1.0 / 60);
        Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        Engine::Reset();
        Screen::SetSize(1080, 1920);
    }

    // Looking along -y with +z as up puts world +x at the screen's right and world +z at its top.
    static Camera* TopDown(Vec3 position, float size, const char* tag = "MainCamera") {
        Node* n = Engine::GetScene().CreateNode("Camera");
        n->SetTag(tag);
        n->SetPosition(position);
        n->SetRotation(LookRotation({0, -1, 0}, {0, 0, 1}));
        Camera* c = n->AddComponent<Camera>();
        c->SetOrthographicSize(size);
        return c;
    }
};

// The tolerance holds for each component by itself, not for the distance between the points.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, PortraitTopDownCameraShowsTenPointEightUnitsAcross) {
    // The game's own set-up: half height = height * 5.4 / width.
    Camera* c = TopDown({0, 20, 0}, 1920.0f * 5.4f / 1080.0f);
    struct Case {
        Vec3 screen;
        Vec3 world;
    };
    // Screen z is the distance from the camera along its view: from y = 20, a z of 19 reaches y =
    // 1. In the last row 810 - 540 = 270 pixels give x = 2.7, and 480 - 960 = -480 give z = -4.8.
    const Case cases[] = {
        {{540, 960, 20}, {0, 0, 0}},          // centre, on the floor
        {{1080, 1920, 20}, {5.4f, 0, 9.6f}},  // top-right corner: +x right, +z up
        {{0, 0, 19}, {-5.4f, 1, -9.6f}},      // bottom-left, one unit above the floor
        {{810, 480, 10}, {2.7f, 10, -4.8f}},
    };
    for (const Case& k : cases) {
        ExpectNear(c->ScreenToWorldPoint(k.screen), k.world, 1e-4f);
        ExpectNear(c->WorldToScreenPoint(k.world), k.screen, 1e-2f);
    }
    EXPECT_NEAR(c->Aspect(), 1080.0f / 1920.0f, 1e-6f);
}

TEST_F(CameraTest, RoundTripsOverScreensPlacementsAndViewports) {
    struct Case {
        const char* name;
        int width, height;
        Vec3 position;
        Quat rotation;
        float size;
        Rect viewport;
    };
    const Case cases[] = {
        {"phone portrait",
         1080,
         1920,
         {0, 20, 0},
         LookRotation({0, -1, 0}, {0, 0, 1}),
         9.6f,
         {0, 0, 1, 1}},
        {"tablet landscape",
         2048,
         1536,
         {3, 12, -2},
         LookRotation({0, -1, 0}, {0, 0, 1}),
         4,
         {0, 0, 1, 1}},
        {"tilted and rolled",
         720,
         1280,
         {1, 5, 2},
         LookRotation({0.3f, -1, 0.2f}, {0.2f, 0, 1}),
         6,
         {0, 0, 1, 1}},
        {"lower-right viewport",
         1080,
         1920,
         {0, 10, 0},
         LookRotation({0, -1, 0}, {0, 0, 1}),
         3,
         {0.5f, 0, 0.5f, 0.5f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Screen::SetSize(k.width, k.height);
        Engine::Reset();
        Node* n = Engine::GetScene().CreateNode("Camera");
        n->SetPosition(k.position);
        n->SetRotation(k.rotation);
        Camera* c = n->AddComponent<Camera>();
        c->SetOrthographicSize(k.size);
        c->SetViewport(k.viewport);
        const Rect r = c->PixelRect();
        for (float fx : {0.0f, 0.13f, 0.5f, 0.97f}) {
            for (float fy : {0.0f, 0.41f, 1.0f}) {
                // Taken as fractions of the camera's own pixel rectangle, so the points stay
                // within a viewport that covers just part of the screen.
                const Vec3 screen{r.x + fx * r.width, r.y + fy * r.height, 7.5f};
                const Vec3 world = c->ScreenToWorldPoint(screen);
                ExpectNear(c->WorldToScreenPoint(world), screen,
                           2e-3f * static_cast<float>(k.width));
                // The matrices the renderer draws with put the point on the same pixel.
                const Vec4 clip = c->ViewProjection() * Vec4(world, 1);
                const Vec2 ndc = Vec2(clip) / clip.w;
                // Device coordinates run from -1 to 1 across the viewport, so 0 falls at r.x + 0.5
                // * r.width.
                EXPECT_NEAR(r.x + (ndc.x + 1) * 0.5f * r.width, screen.x, 1e-2f);
                EXPECT_NEAR(r.y + (ndc.y + 1) * 0.5f * r.height, screen.y, 1e-2f);
                // The ray through the point starts on the near plane and passes through it.
                const Ray ray = c->ScreenPointToRay(Vec2(screen));
                // Screen z counts from the camera but the ray starts at the near plane, so the
                // near distance comes off first.
                ExpectNear(ray.GetPoint(screen.z - c->NearClip()), world, 1e-3f);
                EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            }
        }
    }
}

TEST_F(CameraTest, RayFromATopDownCameraGoesStraightDown) {
    Camera* c = TopDown({1, 30, -2}, 5);
    const Ray ray = c->ScreenPointToRay({100, 700});
    ExpectNear(ray.direction, {0, -1, 0}, 1e-5f);
    EXPECT_NEAR(ray.origin.y, 30 - c->NearClip(), 1e-4f);
    // The direction is straight down and of unit length, so travelling origin.y units ends at y =
    // 0, which is 30 below the camera.
    const Vec3 floor = ray.GetPoint(ray.origin.y);
    ExpectNear(c->WorldToScreenPoint(floor), {100, 700, 30}, 1e-2f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheLowestDepth) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* ui = TopDown({0, 5, 0}, 1, "Untagged");
    ui->SetDepth(5);
    Camera* low = TopDown({0, 5, 0}, 1, "Untagged");
    low->SetDepth(-1);
    EXPECT_EQ(Camera::Main(), low);
    Camera* main = TopDown({0, 5, 0}, 1, "MainCamera");
    // The highest depth of the three, so it can be chosen for its tag but not for its depth.
    main->SetDepth(10);
    EXPECT_EQ(Camera::Main(), main);
    // An inactive camera is passed over despite its tag, and depth decides again: -1 comes before
    // 5.
    main->GetNode()->SetActive(false);
    EXPECT_EQ(Camera::Main(), low);
    Engine::GetScene().DestroyImmediate(low->GetNode());
    EXPECT_EQ(Camera::Main(), ui);
}

}  // namespace
}  // namespace ph
