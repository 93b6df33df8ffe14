// The shipped models of content/items: each builds into a sound mesh and
// collider, and comes to rest on the floor the way its mesh shows it, so a
// collider that floats, sinks or sits off the mesh is caught here. Whether
// they agree with the item table is itemcheck's part (its ctest).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "tests/game/items/ItemsFixture.h"

namespace {

class ShippedItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto loaded =
            ItemModelLibrary::LoadFolder(std::filesystem::path(PAIRHEAP_CONTENT_DIR) / "items");
        ASSERT_TRUE(loaded.Ok()) << loaded.Error();
        library = std::move(loaded).Value();
    }

    ItemModelLibrary library;
};

TEST_F(ShippedItemsTest, EveryModelBuildsASoundMeshAndCollider) {
    ASSERT_GE(library.Entries().size(), 100u);
    for (const ItemModelLibrary::Entry& e : library.Entries()) {
        SCOPED_TRACE(e.model.prefabName);
        auto built = library.Build(e.model.prefabName);
        ASSERT_TRUE(built.Ok()) << built.Error();
        const ph::MeshData& data = built->mesh->Data();
        ASSERT_FALSE(data.indices.empty());
        ASSERT_EQ(data.normals.size(), data.positions.size());
        for (const ph::Vec3& n : data.normals) ASSERT_NEAR(glm::length(n), 1, 1e-3f);
        for (std::uint32_t i : data.indices) ASSERT_LT(i, data.positions.size());

        const ph::ColliderShape& c = built->collider;
        EXPECT_TRUE(c.Check().Ok()) << c.Check().Error();
        EXPECT_LE(c.points.size(), ItemModel::MaxHullPoints);
        for (const ph::ShapePart& p : c.parts)
            EXPECT_LE(p.shape.points.size(), ItemModel::MaxHullPoints);
        EXPECT_GE(built->mass, ItemModel::MinMass);
        EXPECT_LE(built->mass, ItemModel::MaxMass);
    }
}

// Every item dropped on a floor, as it falls out of the bag: once the heap
// is asleep, each mesh's lowest point must be on the floor.
TEST_F(ShippedItemsTest, EveryItemRestsOnTheFloorWhereItsMeshIs) {
    ph::Engine::Reset();
    ph::Engine::SetFixedFrameStep(1.0 / 60);
    ph::Time::SetFixedDeltaTime(1.0f / 60);
    ph::Scene& scene = ph::Engine::GetScene();
    ph::Node* floor = scene.CreateNode("Floor");
    floor->SetPosition({0, -0.5f, 0});
    floor->AddComponent<ph::Collider>(ph::ColliderShape::Box({60, 1, 60}));

    struct Dropped {
        ph::Node* node;
        BuiltItem item;
    };
    std::vector<Dropped> dropped;
    int i = 0;
    for (const ItemModelLibrary::Entry& e : library.Entries()) {
        auto built = library.Build(e.model.prefabName);
        ASSERT_TRUE(built.Ok()) << built.Error();
        ph::Node* node = scene.CreateNode(e.model.prefabName);
        // Spread out, each turned its own way, so items land on all sides.
        node->SetPosition(
            {static_cast<float>(i % 10) * 3 - 13.5f, 1.5f, static_cast<float>(i / 10) * 3 - 13.5f});
        node->SetLocalEulerAngles({static_cast<float>(i * 37 % 360),
                                   static_cast<float>(i * 53 % 360),
                                   static_cast<float>(i * 71 % 360)});
        node->AddComponent<ph::Rigidbody>()->SetMass(built->mass);
        node->AddComponent<ph::Collider>(built->collider);
        dropped.push_back({node, *built});
        ++i;
    }
    for (int frame = 0; frame < 6 * 60; ++frame) ph::Engine::Frame();

    for (const Dropped& d : dropped) {
        SCOPED_TRACE(d.node->Name());
        float lowest = std::numeric_limits<float>::max();
        for (const ph::Vec3& p : d.item.mesh->Data().positions)
            lowest = std::min(lowest, d.node->TransformPoint(p).y);
        // Not floating above the floor, nor sunk into it: a hull of at most
        // MaxHullPoints cuts across the round side of the biggest items by a
        // few centimetres, and details left out of the collider may dip too.
        EXPECT_LT(lowest, 0.04f);
        EXPECT_GT(lowest, -0.08f);
        EXPECT_TRUE(d.node->GetComponent<ph::Rigidbody>()->IsSleeping());
    }
    ph::Engine::Reset();
}

}  // namespace
