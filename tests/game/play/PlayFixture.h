// PlayTest: the play scene headless, for the item, hint, bag and terrain
// tests. Each test gets a data folder of its own: test tables (the shipped
// fruit items with the four tutorial ids, small levels), the shipped item models,
// hover paths and sound clips, a store of its own and silent audio. The
// shipped play scene is built from content/scene, the game controller is
// initialised on it, gravity doubled as at boot, and a bare HUD is
// registered with the window manager so the item manager's calls into it
// can be seen. Frames are real Engine::Frame calls of 1/60 s; the pointer is
// fed through Input::Queue.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/crypto/TextCipher.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/Bag.h"
#include "game/core/GameController.h"
#include "game/core/GameData.h"
#include "game/core/Item.h"
#include "game/core/ItemManager.h"
#include "game/core/PlayComponents.h"
#include "game/core/Terrain.h"
#include "game/core/XlsxJsonStructureLoader.h"
#include "game/data/GameConfig.h"
#include "game/data/PersistedStore.h"
#include "game/data/PlayerData.h"
#include "game/screens/GameWindow.h"
#include "game/ui/UIManager.h"
#include "game/util/resources/ResourceManager.h"
#include "tests/engine/resources/TempFolder.h"

namespace play_test {

// Not the build's key: tests must not depend on what a build ships with.
inline constexpr std::string_view TableKey = "PlayTestTableKey";

// The tutorial ids and the shipped fruit rows they copy.
inline constexpr std::int32_t TutorialIds[] = {2, 8, 132, 138};

// Levels: 1 the tutorial; 2 and 3 two pairs; 4 six pairs; 5 five pairs.
inline constexpr std::string_view Levels = R"({"data": [
    {"id": 1, "itemCategory": "fruit", "smallItemGroup": 1, "mediumItemGroup": 1,
     "bigItemGroup": 0, "giantItemGroup": 0, "levelTime": 60},
    {"id": 2, "itemCategory": "fruit", "smallItemGroup": 1, "mediumItemGroup": 1,
     "bigItemGroup": 0, "giantItemGroup": 0, "levelTime": 60},
    {"id": 3, "itemCategory": "fruit", "smallItemGroup": 1, "mediumItemGroup": 1,
     "bigItemGroup": 0, "giantItemGroup": 0, "levelTime": 60},
    {"id": 4, "itemCategory": "fruit", "smallItemGroup": 3, "mediumItemGroup": 3,
     "bigItemGroup": 0, "giantItemGroup": 0, "levelTime": 60},
    {"id": 5, "itemCategory": "fruit", "smallItemGroup": 3, "mediumItemGroup": 2,
     "bigItemGroup": 0, "giantItemGroup": 0, "levelTime": 60}
]})";

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ph::Engine::Reset();
        ph::Engine::SetFixedFrameStep(1.0 / 60);
        ph::Random::Seed(20261223);
        previousSettings = ph::Settings::Current();
        ph::Settings settings = previousSettings;
        settings.dataDir = folder.Path().string();
        settings.userDir = folder.Path().string();
        settings.tableKey = std::string(TableKey);
        ph::Settings::SetCurrent(settings);
        ResourceManager::SetResourcesRoot({});
        auto store = ph::KeyValueStore::Open(folder.Path() / "prefs.db");
        ASSERT_TRUE(store.Ok()) << store.Error();
        PersistedStore::UseForTests(std::make_unique<ph::KeyValueStore>(std::move(*store)));
        ph::AudioDevice::Open({.deviceName = {}, .silent = true});
        GameData::Reset();
        WriteData();

        RegisterPlayComponents();
        auto prefab = ph::Prefab::Parse(
            ReadFile(std::filesystem::path(PAIRHEAP_CONTENT_DIR) / "scene" / "PlayScene.json"),
            "PlayScene");
        ASSERT_TRUE(prefab.Ok()) << prefab.Error();
        auto scene = prefab->Instantiate();
        ASSERT_TRUE(scene.Ok()) << scene.Error();
        root = *scene;

        // A bare HUD: what the item manager asks of it is seen on its fields.
        ui = UIManager::Instance();
        hud = ph::Engine::GetScene().CreateNode("GameWindow")->AddComponent<GameWindow>();
        ui->allWindows[GameWindow::Name] = hud;
        // Its clock must not run out during a test.
        hud->countDownTime = 1e6f;

        ph::PhysicsWorld::ScaleGravity(2);
        controller = GameController::Instance();
        controller->InitGame();
        manager = controller->itemManager;
        terrain = controller->terrain;
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(terrain, nullptr);
        camera = ph::Camera::Main();
        ASSERT_NE(camera, nullptr);
    }

    void TearDown() override {
        ph::Engine::Reset();
        GameData::Reset();
        ph::AudioDevice::Close();
        PersistedStore::Reset();
        ph::Settings::SetCurrent(previousSettings);
        ItemManager::totalRemoveGroupCount = 0;
    }

    // --- data ---------------------------------------------------------------
    void WriteTable(std::string_view typeName, std::string_view json) const {
        std::string name = XlsxJsonStructureLoader::ResourceName(typeName);
        name.erase(0, std::string_view("Jsons\\").size());
        folder.Write("resources/Jsons/" + name + ".txt",
                     ph::TextCipher(TableKey).Encrypt(json).value_or(""));
    }

    void CopyFolder(const std::filesystem::path& from, const std::string& to) const {
        for (const auto& entry : std::filesystem::directory_iterator(from))
            if (entry.is_regular_file())
                folder.Write(to + "/" + entry.path().filename().string(), ReadFile(entry.path()));
    }

    void WriteData() const {
        const std::filesystem::path content(PAIRHEAP_CONTENT_DIR);
        const std::filesystem::path built(PAIRHEAP_BUILD_DATA_DIR);
        nlohmann::json shipped = nlohmann::json::parse(ReadFile(content / "tables/ItemInfo.json"));
        nlohmann::json rows = nlohmann::json::array();
        for (const auto& row : shipped["data"])
            if (row["itemCategory"] == "fruit") rows.push_back(row);
        // The tutorial's ids, as copies of the first fruit where the table
        // lacks them.
        for (std::size_t i = 0; i < std::size(TutorialIds); ++i) {
            const bool present = std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
                return row["id"] == TutorialIds[i];
            });
            if (present) continue;
            nlohmann::json copy = rows[i];
            copy["id"] = TutorialIds[i];
            rows.push_back(copy);
        }
        WriteTable("ItemInfo", nlohmann::json{{"data", rows}}.dump());
        WriteTable("LevelInfo", Levels);
        WriteTable("LevelBoxInfo", R"({"data":[{"id":1,"unlockLevel":5,"coinCount":50}]})");
        WriteTable("StarBoxInfo", R"({"data":[{"id":1,"unlockStar":20,"remindCount":1}]})");
        WriteTable("MultiStarInterval", R"({"data":[{"id":2,"interval":3.0}]})");
        WriteTable("SoundInfo", ReadFile(content / "tables/SoundInfo.json"));
        CopyFolder(content / "items", "resources/Items");
        CopyFolder(built / "resources/Sounds", "resources/Sounds");
        for (int n = 1; n <= 4; ++n) {
            const std::string name = Bag::HoverPathName(n) + ".txt";
            folder.Write("resources/Jsons/" + name, ReadFile(built / "resources/Jsons" / name));
        }
    }

    // --- frames -------------------------------------------------------------
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) ph::Engine::Frame();
    }
    static int Seconds(float s) { return static_cast<int>(s * 60.0f + 0.5f); }
    // Runs frames until `done` holds (checked before each frame); false when
    // `limit` frames were not enough.
    static bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            ph::Engine::Frame();
        }
        return done();
    }

    // Starts `level` as the controller does, without its windows.
    void StartLevel(int level) {
        PlayerData::CurLevel().SetValue(level);
        controller->State = GameState::Gaming;
        manager->GameStart();
        terrain->GameStart();
    }
    // Starts `level` and waits until the bag has dropped everything, flown
    // out, and the heap has come to rest.
    void StartDroppedLevel(int level) {
        StartLevel(level);
        ASSERT_TRUE(RunUntil([this] { return !manager->isDropping; }, Seconds(20)))
            << "the drop of level " << level << " did not end";
        ASSERT_TRUE(
            RunUntil([this] { return !manager->bag->GetNode()->ActiveSelf(); }, Seconds(5)));
        Frames(Seconds(1.5f));
    }

    // --- the pointer -----------------------------------------------------------
    ph::Vec2 ScreenOf(const ph::Vec3& world) const {
        const ph::Vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The finger goes down on `world`, stays `frames` frames, and lifts.
    void Tap(const ph::Vec3& world, int frames) {
        ph::Input::Queue(ph::InputEvent::MouseDown(ScreenOf(world)));
        Frames(frames);
        ph::Input::Queue(ph::InputEvent::MouseUp(ScreenOf(world)));
        Frames(1);
    }
    // The finger goes down on `item`, moves through `via` to `to` (world
    // points, a few frames per step), rests there, and lifts.
    void Drag(const Item* item, std::initializer_list<ph::Vec3> path, int restFrames = 20) {
        ph::Input::Queue(ph::InputEvent::MouseDown(ScreenOf(item->tr->Position())));
        Frames(2);
        ph::Vec2 last = ScreenOf(item->tr->Position());
        for (const ph::Vec3& p : path) {
            const ph::Vec2 next = ScreenOf(p);
            for (int step = 1; step <= 12; ++step) {
                ph::Input::Queue(ph::InputEvent::MouseMove(
                    last + (next - last) * (static_cast<float>(step) / 12)));
                Frames(1);
            }
            last = next;
        }
        Frames(restFrames);
        ph::Input::Queue(ph::InputEvent::MouseUp(last));
        Frames(1);
    }
    // Drags `item` through the opening of the bottom wall into the result
    // area and lets go there, `sideways` units left or right of its middle.
    void DragIntoResult(const Item* item, float sideways = 0) {
        const ph::Vec3 middle = terrain->trResult->Position();
        Drag(item, {{0, 0, -3}, {sideways, 0, middle.z}});
    }
    // Waits until no item of the result area is flying.
    bool ResultSettled() {
        return RunUntil(
            [this] {
                return std::none_of(manager->resultCells.begin(), manager->resultCells.end(),
                                    [](const Item* i) { return i->IsMoving(); });
            },
            Seconds(10));
    }
    // Nothing is in the result area or on its way out of it: every item
    // left is in play under itemContent.
    bool ResultEmpty() const {
        return manager->resultCells.empty() && !manager->isRemindingCellMoving &&
               terrain->trLeftResultContent->ChildCount() == 0 &&
               terrain->trRightResultContent->ChildCount() == 0 &&
               manager->itemContent->ChildCount() == manager->items.size();
    }

    // --- looking --------------------------------------------------------------
    // The first item in play of `id`, or null.
    Item* InPlay(std::int32_t id, std::size_t skip = 0) const {
        for (Item* item : manager->items)
            if (item->Id() == id && skip-- == 0) return item;
        return nullptr;
    }
    // An item in play of another id than `id`.
    Item* OtherThan(std::int32_t id) const {
        for (Item* item : manager->items)
            if (item->Id() != id) return item;
        return nullptr;
    }
    bool InResultCells(const Item* item) const {
        return std::find(manager->resultCells.begin(), manager->resultCells.end(), item) !=
               manager->resultCells.end();
    }
    bool InSelectCells(const Item* item) const {
        return std::find(manager->selectCells.begin(), manager->selectCells.end(), item) !=
               manager->selectCells.end();
    }
    bool InItems(const Item* item) const {
        return std::find(manager->items.begin(), manager->items.end(), item) !=
               manager->items.end();
    }
    // Inside the play area (walls included), on or above the floor.
    bool InPlayArea(const Item* item) const {
        const ph::Vec3 p = item->tr->Position();
        const ph::Rect& r = terrain->BorderRect;
        return p.y > -0.5f && std::abs(p.x) < r.width / 2 + 0.1f &&
               p.z > r.y - r.height / 2 - 0.1f && p.z < r.y + r.height / 2 + 0.1f;
    }

    ph::testing::TempFolder folder;
    ph::Node* root = nullptr;
    GameController* controller = nullptr;
    ItemManager* manager = nullptr;
    Terrain* terrain = nullptr;
    ph::Camera* camera = nullptr;
    UIManager* ui = nullptr;
    GameWindow* hud = nullptr;

private:
    ph::Settings previousSettings;
};

}  // namespace play_test
