/*
 * Fills the engine's current scene with a fixed toy display and draws the text laid over it.
 * BuildDemoScene sets up the camera and light, then the floor, walls, tray, scattered items and
 * particles, using MakeItems for the shared meshes and Spawn to turn a mesh and a material into a
 * node. It returns the camera, the light and the fonts, and DrawDemoOverlay uses those fonts on
 * each frame. The screen size must be known before the scene is built, because the camera's
 * framing is worked out only once.
 */
#include "apps/renderdemo/DemoScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace demo {

using namespace ph;

namespace {

// A few toy items, each two to five primitives with its own colours.
std::vector<std::shared_ptr<Mesh>> MakeItems() {
    // Each mesh is built once and shared by many nodes. The parts are placed so that an item's
    // origin is at floor level: the die, 0.6 high and centred at 0.3, stands exactly on y = 0.
    std::vector<std::shared_ptr<Mesh>> items;
    const Color red = ColorFromHex(0xE8453C), green = ColorFromHex(0x5DBB46),
                brown = ColorFromHex(0x7A4E2D);
    const Color yellow = ColorFromHex(0xFFD23F), pink = ColorFromHex(0xFF8FB1),
                blue = ColorFromHex(0x3D8BFD);
    const Color white = ColorFromHex(0xFFF8EE), orange = ColorFromHex(0xFF9F1C),
                purple = ColorFromHex(0x9B5DE5);
    using B = MeshBuilder;
    items.push_back(
        B("Apple")
            .Sphere(0.32f, red, B::Place({0, 0.3f, 0}, {}, {1, 0.92f, 1}))
            .Cylinder(0.035f, 0.18f, brown, B::Place({0, 0.64f, 0}, {0, 0, 12}))
            .Sphere(0.1f, green, B::Place({0.1f, 0.66f, 0}, {0, 0, -40}, {1.6f, 0.35f, 0.8f}))
            .Build());
    items.push_back(B("Donut")
                        .Torus(0.28f, 0.14f, ColorFromHex(0xE6B073), B::Place({0, 0.14f, 0}))
                        .Torus(0.28f, 0.12f, pink, B::Place({0, 0.2f, 0}, {}, {1, 0.6f, 1}))
                        .Build());
    // The pips are centred on the top face at y = 0.6, so only their upper halves show, and the
    // 0.3 flattening leaves them 0.018 high. The other faces have none; the camera looks straight
    // down and would not show them.
    items.push_back(B("Die")
                        .RoundedBox({0.6f, 0.6f, 0.6f}, 0.12f, white, B::Place({0, 0.3f, 0}))
                        .Sphere(0.06f, blue, B::Place({0, 0.6f, 0}, {}, {1, 0.3f, 1}))
                        .Sphere(0.06f, blue, B::Place({0.15f, 0.6f, 0.15f}, {}, {1, 0.3f, 1}))
                        .Sphere(0.06f, blue, B::Place({-0.15f, 0.6f, -0.15f}, {}, {1, 0.3f, 1}))
                        .Build());
    // The stick is turned 90 degrees about z to lie flat along x. Centred at 0.5 and 0.7 long, it
    // starts near x = 0.15, inside the disc's radius of 0.3, so the two parts join.
    items.push_back(B("Lollipop")
                        .Cylinder(0.3f, 0.12f, purple, B::Place({0, 0.06f, 0}))
                        .Torus(0.2f, 0.05f, white, B::Place({0, 0.12f, 0}))
                        .Capsule(0.04f, 0.7f, white, B::Place({0.5f, 0.05f, 0}, {0, 0, 90}))
                        .Build());
    items.push_back(B("Cupcake")
                        .Frustum(0.22f, 0.3f, 0.3f, ColorFromHex(0x4CC9F0), B::Place({0, 0.15f, 0}))
                        .Sphere(0.3f, pink, B::Place({0, 0.36f, 0}, {}, {1, 0.55f, 1}))
                        .Sphere(0.07f, red, B::Place({0, 0.55f, 0}))
                        .Build());
    // The ring has the ball's own radius, so half of its tube stands out by 0.03. Turned about x
    // it stands upright and looks like a stripe from above.
    items.push_back(B("Ball")
                        .Sphere(0.36f, yellow, B::Place({0, 0.36f, 0}))
                        .Torus(0.36f, 0.03f, blue, B::Place({0, 0.36f, 0}, {90, 0, 0}))
                        .Build());
    items.push_back(B("Cone")
                        .Cone(0.3f, 0.55f, orange, B::Place({0, 0.28f, 0}))
                        .Torus(0.22f, 0.04f, white, B::Place({0, 0.2f, 0}))
                        .Build());
    // The studs reach from 0.35 to 0.45 while the box ends at 0.355, so they sink in slightly and
    // leave no gap.
    items.push_back(B("Block")
                        .RoundedBox({0.7f, 0.35f, 0.45f}, 0.08f, green, B::Place({0, 0.18f, 0}))
                        .Cylinder(0.08f, 0.1f, green, B::Place({0.17f, 0.4f, 0}))
                        .Cylinder(0.08f, 0.1f, green, B::Place({-0.17f, 0.4f, 0}))
                        .Build());
    return items;
}

// The material is set as shared, so nodes spawned with the same one use a single object, and a
// later change to it shows on them all. Yaw is in degrees. The node is returned so that callers
// can adjust its renderer.
Node* Spawn(const char* name, const std::shared_ptr<Mesh>& mesh,
            const std::shared_ptr<Material>& material, const Vec3& position, float yaw,
            float scale = 1) {
    Node* n = Engine::GetScene().CreateNode(name);
    n->SetLocalPosition(position);
    n->SetLocalEulerAngles({0, yaw, 0});
    n->SetLocalScale(Vec3(scale));
    auto* r = n->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(material);
    return n;
}

}  // namespace

// Adds to the scene without clearing it, so a caller who wants only these objects resets the
// engine first. An itemCount of zero or less gives the same scene without items. The camera's size
// is half the visible height: a 1080 by 1920 screen gives 1920 * 5.4 / 1080 = 9.6, which keeps the
// width at 10.8.
DemoScene BuildDemoScene(int itemCount) {
    DemoScene s;
    Scene& scene = Engine::GetScene();

    Node* cameraNode = scene.CreateNode("Main Camera");
    cameraNode->SetTag("MainCamera");
    cameraNode->SetPosition({0, 20, 0});
    // Looking straight down, the camera cannot take y as its up direction, so z is used and points
    // up the screen.
    cameraNode->SetRotation(LookRotation({0, -1, 0}, {0, 0, 1}));
    s.camera = cameraNode->AddComponent<Camera>();
    // The play area is 10.8 units wide on every screen.
    s.camera->SetOrthographicSize(static_cast<float>(Screen::Height()) * 5.4f /
                                  static_cast<float>(Screen::Width()));
    s.camera->SetBackgroundColor(ColorFromHex(0xF6E7D2));

    Node* lightNode = scene.CreateNode("Light");
    // The light shines towards +x and -z, so shadows fall to the lower right of the picture. The
    // vector is about 1.27 long, hence the normalize.
    lightNode->SetRotation(LookRotation(glm::normalize(Vec3(0.5f, -1.0f, -0.6f)), {0, 0, 1}));
    s.light = lightNode->AddComponent<Light>();

    auto floorMaterial = Material::Create("Standard", "Floor");
    floorMaterial->SetColor("_Color", ColorFromHex(0xFBE3C8));
    floorMaterial->SetFloat("_Glossiness", 0.1f);
    floorMaterial->SetFloat("_Specular", 0.05f);
    floorMaterial->SetFloat("_Vignette", 0.35f);
    // At 12 by 22 the floor reaches past the 10.8-wide view, and covers its height on screens up
    // to about 2.04 times as tall as wide.
    auto floor = MeshBuilder("Floor").Quad({12, 22}, {1, 1, 1}).Build();
    Spawn("Floor", floor, floorMaterial, {0, 0, 0}, 0)
        ->GetComponent<MeshRenderer>()
        ->SetCastShadows(false);

    auto wallMaterial = Material::Create("Standard", "Wall");
    wallMaterial->SetColor("_Color", ColorFromHex(0xEFC9A4));
    wallMaterial->SetFloat("_Glossiness", 0.2f);
    auto wallX =
        MeshBuilder("WallX").RoundedBox({0.5f, 0.8f, 12.0f}, 0.2f, {1, 1, 1}, Mat4(1)).Build();
    auto wallZ =
        MeshBuilder("WallZ").RoundedBox({10.8f, 0.8f, 0.5f}, 0.2f, {1, 1, 1}, Mat4(1)).Build();
    // The side walls are 0.5 thick and centred at 5.15, so they run from 4.9 to 5.4, ending
    // exactly at the view's edge. Their far ends at z = 7 are flush with the top wall's outer
    // face.
    Spawn("WallLeft", wallX, wallMaterial, {-5.15f, 0.4f, 1.0f}, 0);
    Spawn("WallRight", wallX, wallMaterial, {5.15f, 0.4f, 1.0f}, 0);
    Spawn("WallTop", wallZ, wallMaterial, {0, 0.4f, 6.75f}, 0);

    // The result tray below the play area, with its two sunken slots.
    auto trayMaterial = Material::Create("Standard", "Tray");
    trayMaterial->SetColor("_Color", ColorFromHex(0xE9B98F));
    auto tray = MeshBuilder("Tray").RoundedBox({7.0f, 0.3f, 2.4f}, 0.15f, {1, 1, 1}).Build();
    Spawn("Tray", tray, trayMaterial, {0, 0.15f, -6.6f}, 0);
    auto slotMaterial = Material::Create("Standard", "Slot");
    slotMaterial->SetColor("_Color", ColorFromHex(0xD49A6A));
    auto slot = MeshBuilder("Slot").Cylinder(0.9f, 0.05f, {1, 1, 1}, Mat4(1), 48).Build();
    // The disc spans 0.285 to 0.335 in height and so clears the tray's top at 0.3; lower down it
    // would be hidden. A cast shadow would give it away as raised.
    Spawn("SlotA", slot, slotMaterial, {-1.6f, 0.31f, -6.6f}, 0)
        ->GetComponent<MeshRenderer>()
        ->SetCastShadows(false);
    Spawn("SlotB", slot, slotMaterial, {1.6f, 0.31f, -6.6f}, 0)
        ->GetComponent<MeshRenderer>()
        ->SetCastShadows(false);

    // No _Color is set here, unlike the other materials, because the items carry their colours in
    // their meshes.
    auto itemMaterial = Material::Create("Standard", "Toy");
    itemMaterial->SetFloat("_Glossiness", 0.7f);
    const std::vector<std::shared_ptr<Mesh>> items = MakeItems();
    // The fixed seed gives the same layout on every run. Each item takes three draws, so raising
    // itemCount leaves the earlier items where they were.
    RandomGenerator random(7);
    for (int i = 0; i < itemCount; ++i) {
        // Cycling through the meshes gives nearly equal shares: 60 items over 8 meshes make 8 of
        // each of the first four and 7 of the rest.
        const auto& mesh = items[static_cast<std::size_t>(i) % items.size()];
        // The braces make the draws run left to right, x before z; in a parenthesised call the
        // order would be up to the compiler. The ranges keep item origins inside the walls, whose
        // inner faces are at 4.9 and 6.5, but items may overlap each other.
        const Vec3 p{random.Range(-4.3f, 4.3f), 0, random.Range(-3.8f, 6.0f)};
        Spawn(mesh->Name().c_str(), mesh, itemMaterial, p, random.Range(0.0f, 360.0f), 1.3f);
    }

    // A pair merging in the left slot: stars and a sparkle over it.
    Node* burst = scene.CreateNode("StarBurst");
    burst->SetPosition({-1.6f, 1.0f, -6.6f});
    auto* stars = burst->AddComponent<ParticleSystem>();
    ParticleSettings starSettings = ParticleSettings::StarBurst();
    starSettings.looping = true;
    starSettings.duration = 1.2f;
    stars->SetSettings(starSettings);
    stars->Play();
    Node* sparkle = scene.CreateNode("Sparkle");
    sparkle->SetPosition({1.6f, 1.0f, -6.6f});
    sparkle->AddComponent<ParticleSystem>()->SetSettings(ParticleSettings::Sparkle());

    // A font that fails to load leaves its pointer empty, and the overlay then skips that text
    // instead of the whole scene failing.
    if (auto f = Font::LoadDefault(true)) s.bold = std::move(f).Value();
    if (auto f = Font::LoadDefault(false)) s.regular = std::move(f).Value();
    return s;
}

// Sizes are scaled from a 1080-wide layout: at 540 pixels unit is 0.5, so the band is 75 high and
// the title 42. y counts up from the bottom, which puts the band along the top edge. It is added
// first so that the title lies over it.
void DrawDemoOverlay(const DemoScene& s, DrawList2D& list, int width, int height) {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const float unit = w / 1080.0f;  // the reference resolution's pixels
    list.AddRect({0, h - 150 * unit, w, 150 * unit}, {1, 1, 1, 0.35f});
    if (s.bold) {
        TextStyle title;
        title.outlineColor = ColorFromHex(0xE07A1F);
        title.outlineWidth = 6 * unit;
        title.shadowColor = {0.3f, 0.15f, 0.05f, 0.35f};
        title.shadowOffset = {0, -5 * unit};
        title.shadowSoftness = 0.6f;
        title.layout.maxWidth = w;
        title.layout.align = TextAlign::Center;
        list.AddText(*s.bold, "关卡 12  ★ 128", {0, h - 25 * unit}, 84 * unit, {1, 1, 1, 1}, title);
    }
    if (s.regular) {
        TextStyle body;
        // Starting at 40 and giving up 80 of the width leaves equal margins on both sides.
        body.layout.maxWidth = w - 80 * unit;
        list.AddText(*s.regular,
                     "Найди пары — 找到相同的物品，点击它们！ペアを見つけよう 짝을 찾아요",
                     {40 * unit, 260 * unit}, 40 * unit, ColorFromHex(0x34495E), body);
    }
}

}  // namespace demo
