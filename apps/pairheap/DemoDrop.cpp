/*
 * Sets up a scene in which random items fall into a tray, and reports how they settle. Build names
 * the physics layers, doubles gravity, has BuildTray make the camera, light, colliders and visible
 * parts, and then adds the items above the floor. The nodes live in the engine's scene, while the
 * returned DemoDrop carries the item count. Stats finds the items again by their layer in whatever
 * scene is current, so it has to be called while that scene still stands. The items move only as
 * the engine runs frames after Build.
 */
#include "apps/pairheap/DemoDrop.h"

#include <algorithm>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/core/GameData.h"
#include "game/core/ItemModelLibrary.h"

using namespace ph;

namespace {

// The play area is 10.8 units wide on every screen; the tray's inner floor
// leaves room for the result tray below it.
constexpr float TrayHalfWidth = 5.4f;
// The tray's edges along z, which is up and down on the screen. They lie 11.5 apart with the
// middle at 1.15, so the tray is not centred on the origin.
constexpr float TrayTop = 6.9f;
constexpr float TrayBottom = -4.6f;
// Height of the wall colliders. The visible walls are only 0.8 high, so items piled above them are
// still held in.
constexpr float WallHeight = 3.0f;

// A collider with neither a renderer nor a Rigidbody: it is not drawn and does not fall. The
// "Wall" layer must have its name before this is called.
Node* StaticBox(const char* name, const Vec3& centre, const Vec3& size) {
    Node* n = Engine::GetScene().CreateNode(name);
    n->SetLayer(LayerMask::NameToLayer("Wall"));
    n->SetPosition(centre);
    n->AddComponent<Collider>(ColliderShape::Box(size));
    return n;
}

// The counterpart of StaticBox: drawn, but without a collider, so changing a visible part doesn't
// change where items come to rest.
Node* Visual(const char* name, const std::shared_ptr<Mesh>& mesh,
             const std::shared_ptr<Material>& material, const Vec3& position,
             bool castShadows = true) {
    Node* n = Engine::GetScene().CreateNode(name);
    n->SetPosition(position);
    auto* r = n->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(material);
    r->SetCastShadows(castShadows);
    return n;
}

std::shared_ptr<Material> Standard(const char* name, std::uint32_t hex, float gloss) {
    auto m = Material::Create("Standard", name);
    m->SetColor("_Color", ColorFromHex(hex));
    m->SetFloat("_Glossiness", gloss);
    return m;
}

void BuildTray() {
    Scene& scene = Engine::GetScene();
    Node* cameraNode = scene.CreateNode("Main Camera");
    cameraNode->SetTag("MainCamera");
    cameraNode->SetPosition({0, 30, 0});
    // Looks straight down with +z at the top of the screen. The up direction has to be given as z,
    // because y is parallel to the view.
    cameraNode->SetRotation(LookRotation({0, -1, 0}, {0, 0, 1}));
    auto* camera = cameraNode->AddComponent<Camera>();
    // Half the visible height, chosen so that the width always shows 10.8 units: 1080x2400 gives
    // 2400 * 5.4 / 1080 = 12. The max avoids a division by 0 when the screen has no width.
    camera->SetOrthographicSize(static_cast<float>(Screen::Height()) * TrayHalfWidth /
                                static_cast<float>(std::max(1, Screen::Width())));
    camera->SetBackgroundColor(ColorFromHex(0xF6E7D2));

    Node* lightNode = scene.CreateNode("Light");
    lightNode->SetRotation(LookRotation(glm::normalize(Vec3(0.5f, -1.0f, -0.6f)), {0, 0, 1}));
    lightNode->AddComponent<Light>();

    // Colliders: the floor, three walls and a low lip towards the result tray.
    const float depth = TrayTop - TrayBottom;
    const float midZ = (TrayTop + TrayBottom) / 2;
    // One unit thick and centred at -0.5, so its top is at y 0. The extra 2 on each side length
    // carries it one unit past every edge, under the walls.
    StaticBox("FloorCollider", {0, -0.5f, midZ}, {TrayHalfWidth * 2 + 2, 1, depth + 2});
    // The walls are 0.5 thick and moved out by half of that, which puts their inner faces exactly
    // on the tray's edges, here x = -5.4.
    StaticBox("WallLeft", {-TrayHalfWidth - 0.25f, WallHeight / 2, midZ},
              {0.5f, WallHeight, depth});
    StaticBox("WallRight", {TrayHalfWidth + 0.25f, WallHeight / 2, midZ},
              {0.5f, WallHeight, depth});
    StaticBox("WallTop", {0, WallHeight / 2, TrayTop + 0.25f},
              {TrayHalfWidth * 2, WallHeight, 0.5f});
    StaticBox("WallBottom", {0, WallHeight / 2, TrayBottom - 0.25f},
              {TrayHalfWidth * 2, WallHeight, 0.5f});

    auto floorMaterial = Standard("Floor", 0xFBE3C8, 0.1f);
    floorMaterial->SetFloat("_Vignette", 0.35f);
    Visual("Floor", MeshBuilder("Floor").Quad({12, 22}, {1, 1, 1}).Build(), floorMaterial,
           {0, 0, 1}, false);
    // The visible walls are centred at y 0.4, half their height, to stand on the floor. The end
    // pieces are one unit longer than the tray is wide, which covers the 0.5 thickness of both
    // side walls at the corners.
    auto wall = Standard("Wall", 0xEFC9A4, 0.2f);
    auto side = MeshBuilder("WallSide").RoundedBox({0.5f, 0.8f, depth}, 0.2f, {1, 1, 1}).Build();
    auto end = MeshBuilder("WallEnd")
                   .RoundedBox({TrayHalfWidth * 2 + 1, 0.8f, 0.5f}, 0.2f, {1, 1, 1})
                   .Build();
    Visual("WallLeftView", side, wall, {-TrayHalfWidth - 0.25f, 0.4f, midZ});
    Visual("WallRightView", side, wall, {TrayHalfWidth + 0.25f, 0.4f, midZ});
    Visual("WallTopView", end, wall, {0, 0.4f, TrayTop + 0.25f});
    Visual("WallBottomView", end, wall, {0, 0.4f, TrayBottom - 0.25f});

    // The result tray with its two sunken slots.
    auto tray = MeshBuilder("Tray").RoundedBox({7.0f, 0.3f, 2.4f}, 0.15f, {1, 1, 1}).Build();
    // The tray is 0.3 high and centred at 0.15, so its top is at y 0.3. The slots are placed at
    // 0.31, as discs at exactly the same height could flicker against it.
    Visual("Tray", tray, Standard("Tray", 0xE9B98F, 0.3f), {0, 0.15f, -6.4f});
    auto slot = MeshBuilder("Slot").Cylinder(0.9f, 0.05f, {1, 1, 1}, Mat4(1), 48).Build();
    auto slotMaterial = Standard("Slot", 0xD49A6A, 0.2f);
    Visual("SlotA", slot, slotMaterial, {-1.6f, 0.31f, -6.4f}, false);
    Visual("SlotB", slot, slotMaterial, {1.6f, 0.31f, -6.4f}, false);
}

// Lists each category once, in the order the item table first names it.
std::vector<std::string> Categories() {
    std::vector<std::string> categories;
    for (const auto& [id, info] : GameData::ItemInfoDic())
        if (std::find(categories.begin(), categories.end(), info.itemCategory) == categories.end())
            categories.push_back(info.itemCategory);
    return categories;
}

}  // namespace

Result<DemoDrop> DemoDrop::Build(int count, std::uint32_t seed) {
    // The game's physics layers.
    if (LayerMask::NameToLayer("Item") < 0) LayerMask::SetLayerName(8, "Item");
    // A negative index means the name is not taken yet, so layers that are already set up keep
    // their numbers. This has to come before BuildTray, whose StaticBox looks "Wall" up by name.
    if (LayerMask::NameToLayer("Wall") < 0) LayerMask::SetLayerName(9, "Wall");
    PhysicsWorld::ScaleGravity(2);  // the game plays with doubled gravity
    BuildTray();

    std::vector<XlsxInfo::ItemInfo> rows;
    // Reading the table can throw, and the catch turns that into a failed Result like the other
    // failures here. Only size classes 1 to 4 are dropped.
    try {
        for (const auto& [id, info] : GameData::ItemInfoDic())
            if (info.itemSize >= 1 && info.itemSize <= 4) rows.push_back(info);
    } catch (const Error& e) {
        return Fail(std::string("demo: the item table cannot be read: ") + e.what());
    }
    // The loop below picks a row by index without a further check, so it needs at least one.
    if (rows.empty()) return Fail("demo: the item table has no items");
    Result<ItemModelLibrary> loaded = ItemModelLibrary::LoadResources(Categories());
    if (!loaded) return Fail("demo: " + loaded.Error());
    ItemModelLibrary library = std::move(loaded).Value();

    auto toy = Material::Create("Standard", "Toy");
    toy->SetFloat("_Glossiness", 0.7f);
    // A generator of its own, so the same seed, count and item table give the same drop. Each item
    // draws its row, then x, z and three angles; braces evaluate their parts from left to right,
    // which fixes that order. One more draw would change every item after it.
    RandomGenerator random(seed);
    const int itemLayer = LayerMask::NameToLayer("Item");
    // i / 12 is a whole-number division: items 0 to 11 start at height 2.0, 12 to 23 at 2.6 and so
    // on. In x and z they start at least one unit inside the walls.
    for (int i = 0; i < count; ++i) {
        const auto& row =
            rows[static_cast<std::size_t>(random.Range(0, static_cast<int>(rows.size())))];
        Result<BuiltItem> built = library.Build(row.prefabName);
        if (!built) return Fail("demo: " + built.Error());
        Node* n = Engine::GetScene().CreateNode(row.prefabName);
        n->SetLayer(itemLayer);
        // Dropped in layers from above so the heap forms as the bag's would.
        n->SetPosition({random.Range(-TrayHalfWidth + 1, TrayHalfWidth - 1),
                        2.0f + 0.6f * static_cast<float>(i / 12),
                        random.Range(TrayBottom + 1, TrayTop - 1)});
        n->SetLocalEulerAngles(
            {random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f)});
        // Mesh, collider and mass all come from the same BuiltItem, so an item collides as the
        // model it shows. The toy material is shared by all items, and a change to it shows on
        // each of them.
        auto* r = n->AddComponent<MeshRenderer>();
        r->SetMesh(built->mesh);
        r->SetSharedMaterial(toy);
        n->AddComponent<Collider>(built->collider);
        n->AddComponent<Rigidbody>()->SetMass(built->mass);
    }
    DemoDrop demo;
    demo.count_ = count;
    return demo;
}

DemoDropStats DemoDrop::Stats() const {
    DemoDropStats s;
    s.items = count_;
    s.awakeBodies = static_cast<int>(PhysicsWorld::AwakeBodyCount());
    // Starts far above any item, so the first one found replaces it. The floor's top is at y 0, so
    // a result well below 0 means that an item has left the tray.
    s.lowestY = 1e9f;
    const int itemLayer = LayerMask::NameToLayer("Item");
    Scene& scene = Engine::GetScene();
    // Looks at root nodes only and tells items by their layer, which leaves out the walls.
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (scene.Root(i)->Layer() == itemLayer)
            s.lowestY = std::min(s.lowestY, scene.Root(i)->Position().y);
    // Without items the loop finds nothing, and the starting value of 1e9 must not be reported as
    // a height.
    if (count_ == 0) s.lowestY = 0;
    return s;
}
