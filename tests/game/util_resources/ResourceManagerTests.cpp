// ResourceManager and AtlasManager: caching by path, kinds asked for by class,
// the exact error lines, and copies placed in the scene.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/resources/resources.h"
#include "game/util/Dbg.h"
#include "game/util/resources/AtlasManager.h"
#include "game/util/resources/ResourceManager.h"
#include "tests/engine/resources/TempFolder.h"
#include "tests/game/util/LogCapture.h"

namespace {

using ph::testing::TempFolder;

// A component with no behaviour, used to tell which object LoadAsset returns. Its class name
// matches both the registered type in the prefabs and the file Item.prefab, which the call without
// a path depends on.
class Item : public ph::Component {
public:
    static constexpr const char* ClassName = "Item";
};

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        ph::ComponentRegistry::Register<Item>("Item");
        Dbg::DebugLevel = DEBUGLEVEL::DEBUG;
        // The root is static and survives an engine reset: the caching test resets in its loop and
        // still loads from here. TearDown therefore has to clear it separately.
        ResourceManager::SetResourcesRoot(folder.Path() / "resources");
        Write("BuildInfo.json", R"({"InternalGameVersion": 1})");
        Write("Jsons/Path01.txt", "path one");
        Write("Item.prefab",
              R"({"name": "Item", "root": {"name": "Item", "components": [{"type": "Item"}]}})");
        Write("Items/Fruit/Apple.prefab",
              R"({"name": "Apple", "root": {"name": "Apple", "components": [{"type": "Item"}]}})");
        Write("Items/Plain.prefab", R"({"name": "Plain", "root": {"name": "Plain"}})");
        // This file exists, but its root names a component type that the fixture doesn't register.
        // The load fails while the copy is being made, not while the file is being looked up.
        Write(
            "Items/Broken.prefab",
            R"({"name": "Broken", "root": {"name": "Broken", "components": [{"type": "Nope"}]}})");
        Write("UI/Icons.atlas", R"({"pages": [{"file": "Icons_0.png", "width": 64, "height": 64}],
                                    "sprites": [{"name": "coin", "page": 0, "rect": [16, 0, 16, 8]}]})");
    }
    void TearDown() override {
        ph::Engine::Reset();
        ResourceManager::SetResourcesRoot({});
    }

    // Paths are relative to the resources root and carry the file extension, whereas the paths
    // given to ResourceManager leave it out.
    void Write(const std::string& relative, std::string_view content) {
        folder.Write(std::filesystem::path("resources") / relative, content);
    }

    TempFolder folder;
};

TEST_F(ResourceManagerTest, CachingLoadsFromTheResourcesOnce) {
    struct Case {
        bool isCatch;
        const char* secondText;
        bool sameAsset;
    };
    // With caching, the second load returns the same object and still reads "first". Without it,
    // the changed file is read again, giving "second" in a different object, and no entry is kept.
    for (const Case& c : {Case{true, "first", true}, Case{false, "second", false}}) {
        SCOPED_TRACE(c.isCatch);
        // The reset empties the cache between the cases. Otherwise the uncached case would be
        // answered by the entry left from the cached one, since a cached path is used even when
        // isCatch is false.
        ph::Engine::Reset();
        Write("Counted.txt", "first");
        auto first = ResourceManager::LoadResource<ph::TextAsset>("Counted", c.isCatch);
        ASSERT_NE(first, nullptr);
        // A changed file shows whether the second load went to the resources.
        Write("Counted.txt", "second");
        auto second = ResourceManager::LoadResource<ph::TextAsset>("Counted", c.isCatch);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->Text(), c.secondText);
        EXPECT_EQ(first == second, c.sameAsset);
        EXPECT_EQ(ResourceManager::ht.contains("Counted"), c.isCatch);
    }
}

// Two files share one path and differ only in extension. Once the text is cached, the path answers
// with that text alone, so asking for the prefab gives null although Shared.prefab exists, and
// nothing is logged.
TEST_F(ResourceManagerTest, CachedPathAskedForAsAnotherKindGivesNone) {
    Write("Shared.prefab", R"({"name": "Shared", "root": {"name": "Shared"}})");
    Write("Shared.json", "{}");
    LogCapture log;
    auto text = ResourceManager::LoadResource<ph::TextAsset>("Shared", true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ResourceManager::LoadResource<ph::PrefabAsset>("Shared", true), nullptr);
    EXPECT_EQ(ResourceManager::LoadResource<ph::Asset>("Shared", false),
              text);  // any kind: the cached one
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ResourceManagerTest, MissingResourceLogsItsPathAndCachesNothing) {
    // The second path climbs out of the root and back to a file that does exist, yet it is refused
    // like a missing one.
    for (const std::string path :
         {"Jsons\\Missing", "..\\resources\\BuildInfo", "Items/Fruit/Apple"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        // The last one is there, but as a prefab, not as a text.
        EXPECT_EQ(ResourceManager::LoadResource<ph::TextAsset>(path, true), nullptr);
        // The message repeats the path exactly as the caller wrote it, backslashes included.
        EXPECT_EQ(log.Bodies(), std::vector<std::string>{"Resource not found " + path});
        EXPECT_EQ(log.lines.at(0).severity, ph::LogSeverity::Error);
        EXPECT_FALSE(ResourceManager::ht.contains(path));
    }
    // At NOLOG the same failure returns null silently, unlike the bundle download errors, which
    // show at every level.
    Dbg::DebugLevel = DEBUGLEVEL::NOLOG;
    LogCapture quiet;
    EXPECT_EQ(ResourceManager::LoadResource<ph::TextAsset>("Jsons\\Missing", false), nullptr);
    EXPECT_TRUE(quiet.lines.empty());
}

// Both spellings reach the same file, but each is its own cache key. Code that mixes separators
// gets two separate objects for one resource.
TEST_F(ResourceManagerTest, GamePathsWithEitherSeparatorLoadAndCacheByTheirOwnText) {
    auto back = ResourceManager::LoadResource<ph::TextAsset>("Jsons\\Path01", true);
    auto forward = ResourceManager::LoadResource<ph::TextAsset>("Jsons/Path01", true);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(back->Text(), "path one");
    EXPECT_NE(back, forward);  // the cache compares the path text, not the file
}

// The first call stores the original and hands out a copy. The second finds the path cached and
// returns the stored object itself, even though a copy was asked for, so a caller can't count on
// owning what it gets.
TEST_F(ResourceManagerTest, InstantiateGivesACopyUnlessTheCacheAnswers) {
    auto copy = ResourceManager::LoadResource<ph::TextAsset>("BuildInfo", true, true);
    ASSERT_NE(copy, nullptr);
    const auto& cached = ResourceManager::ht.at("BuildInfo");
    EXPECT_NE(copy, cached);
    EXPECT_EQ(copy->Text(), std::dynamic_pointer_cast<ph::TextAsset>(cached)->Text());
    EXPECT_EQ(ResourceManager::LoadResource<ph::TextAsset>("BuildInfo", true, true), cached);
}

// Covers where a copy is placed: under the container if one is given, otherwise under the default
// parent, and at the top of the scene when neither is set.
TEST_F(ResourceManagerTest, LoadAssetPlacesTheCopyAndReturnsItsComponent) {
    ph::Scene& scene = ph::Engine::GetScene();
    ph::Node* container = scene.CreateNode("itemContent");
    ph::Node* fallback = scene.CreateNode("Fallback");

    Item* placed = ResourceManager::LoadAsset<Item>("Items\\Fruit\\Apple", false, container);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetNode()->Parent(), container);
    EXPECT_EQ(placed->GetNode()->Name(), "Apple");

    Item* top = ResourceManager::LoadAsset<Item>("Items\\Fruit\\Apple", false);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetNode()->Parent(), nullptr);
    EXPECT_NE(top, placed);

    // The default applies only to later calls. The copy placed at the top before this line stays
    // where it is.
    ResourceManager::SetDefaultFather(fallback);
    // Asking for the node itself works for a prefab without components, whereas asking for Item on
    // the same prefab fails, as the next test shows.
    ph::Node* node = ResourceManager::LoadAsset<ph::Node>("Items/Plain", false);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Parent(), fallback);

    // The single argument is the caching choice, not a path. The path comes from the class name,
    // which is why "Item" appears as the cache key.
    Item* byClass = ResourceManager::LoadAsset<Item>(true);
    ASSERT_NE(byClass, nullptr);
    EXPECT_EQ(byClass->GetNode()->Name(), "Item");
    EXPECT_TRUE(ResourceManager::ht.contains("Item"));
}

TEST_F(ResourceManagerTest, LoadAssetThatFailsLogsAndLeavesNothingInTheScene) {
    struct Case {
        const char* assetName;
        std::vector<std::string> lines;  // a second line is matched by its start
    };
    // The three cases fail at successive stages: no file, a copy without the wanted component, and
    // a copy that can't be built. Each logs the clone failure, but the missing file logs its own
    // line first.
    const Case cases[] = {
        {"Items/None", {"Resource not found Items/None", "clone Object failed Items/None"}},
        {"Items/Plain", {"clone Object failed Items/Plain", "the copy's root has no component"}},
        {"Items/Broken", {"clone Object failed Items/Broken", "prefab '"}},
    };
    ph::Scene& scene = ph::Engine::GetScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assetName);
        LogCapture log;
        EXPECT_EQ(ResourceManager::LoadAsset<Item>(c.assetName, false), nullptr);
        // Checked without running a frame, so a rejected copy must already be gone when LoadAsset
        // returns, not at the end of the frame.
        EXPECT_EQ(scene.RootCount(), 0u);
        const std::vector<std::string> bodies = log.Bodies();
        // Stops the test when the counts differ, because the loop below indexes both lists with
        // the same counter.
        ASSERT_EQ(bodies.size(), c.lines.size());
        for (std::size_t i = 0; i < bodies.size(); ++i)
            EXPECT_EQ(bodies[i].rfind(c.lines[i], 0), 0u) << bodies[i];
    }
}

TEST_F(ResourceManagerTest, EngineResetForgetsTheCacheAndTheDefaultParent) {
    ph::Node* fallback = ph::Engine::GetScene().CreateNode("Fallback");
    ResourceManager::SetDefaultFather(fallback);
    // The parent is destroyed while it is still the default. After one frame the manager must
    // report null and not a pointer to a dead node, and this happens without any engine reset.
    ph::Engine::GetScene().Destroy(fallback);
    ph::Engine::Frame();
    EXPECT_EQ(ResourceManager::DefaultFather(), nullptr);

    ASSERT_NE(ResourceManager::LoadResource<ph::TextAsset>("BuildInfo", true), nullptr);
    ph::Engine::Reset();
    EXPECT_TRUE(ResourceManager::ht.empty());
}

TEST_F(ResourceManagerTest, AtlasManagerGivesPicturesOfACachedAtlas) {
    // The numbers follow the rect in the atlas file: [16, 0, 16, 8] on page 0 gives x 16, y 0,
    // width 16 and height 8.
    const ph::AtlasSprite* coin = AtlasManager::GetSprite("UI\\Icons", "coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ((std::vector<int>{coin->page, coin->x, coin->y, coin->width, coin->height}),
              (std::vector<int>{0, 16, 0, 16, 8}));

    // The rewritten atlas has no sprites, so a second read of the file would lose the coin.
    // Getting the same pointer back shows that the cached atlas answered.
    Write("UI/Icons.atlas",
          R"({"pages": [{"file": "p.png", "width": 8, "height": 8}], "sprites": []})");
    EXPECT_EQ(AtlasManager::GetSprite("UI\\Icons", "coin"), coin);  // loaded once

    LogCapture log;
    // A missing picture names both the sprite and the atlas. A missing atlas logs only the
    // resource line, with no sprite line after it.
    EXPECT_EQ(AtlasManager::GetSprite("UI\\Icons", "moon"), nullptr);
    EXPECT_EQ(AtlasManager::GetSprite("UI\\None", "coin"), nullptr);
    EXPECT_EQ(log.Bodies(), (std::vector<std::string>{"Sprite not found moon in atlas UI\\Icons",
                                                      "Resource not found UI\\None"}));
}

}  // namespace
