// TablesTest: each test gets a data folder of its own in a fresh temporary
// folder, a test table key, its own persisted store, and unloaded holders,
// so table tests run side by side. Tables are written the way the content
// build writes them: the sheet's JSON enciphered under the derived name.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Settings.h"
#include "engine/crypto/TextCipher.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameData.h"
#include "game/core/XlsxJsonStructureLoader.h"
#include "game/data/PersistedStore.h"
#include "game/util/resources/ResourceManager.h"

// Not the build's key: tests must not depend on what a build ships with.
inline constexpr std::string_view TestTableKey = "TestTableKey0001";

// A folder of its own, removed with its content at the end.
class TablesTempDir {
public:
    TablesTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pairheap-tables-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        path_ = pattern;
    }
    TablesTempDir(const TablesTempDir&) = delete;
    TablesTempDir& operator=(const TablesTempDir&) = delete;
    ~TablesTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = ph::Settings::Current();
        ph::Settings settings = previous_;
        settings.dataDir = dir_.Path().string();
        settings.userDir = dir_.Path().string();
        settings.tableKey = std::string(TestTableKey);
        ph::Settings::SetCurrent(settings);
        ResourceManager::SetResourcesRoot({});
        auto store = ph::KeyValueStore::Open(dir_.Path() / "prefs.db");
        ASSERT_TRUE(store.Ok()) << store.Error();
        PersistedStore::UseForTests(std::make_unique<ph::KeyValueStore>(std::move(*store)));
        GameData::Reset();
    }

    void TearDown() override {
        GameData::Reset();
        PersistedStore::Reset();
        ph::Settings::SetCurrent(previous_);
    }

    // The file the game reads for the table `typeName`.
    std::filesystem::path TableFile(std::string_view typeName) const {
        std::string name = XlsxJsonStructureLoader::ResourceName(typeName);
        name.erase(0, std::string_view("Jsons\\").size());
        return dir_.Path() / "resources" / "Jsons" / (name + ".txt");
    }

    // Stores `text` as the resource of `typeName` exactly as given.
    void WriteRaw(std::string_view typeName, std::string_view text) const {
        const std::filesystem::path file = TableFile(typeName);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << text;
    }

    // Stores the table `typeName` with the JSON text `json`, enciphered.
    void WriteTable(std::string_view typeName, std::string_view json) const {
        WriteRaw(typeName, ph::TextCipher(TestTableKey).Encrypt(json).value_or(""));
    }

    // The five gameplay tables, each with a minimal valid content unless given.
    void WriteGameplayTables(std::string_view items, std::string_view levels) const {
        WriteTable("ItemInfo", items);
        WriteTable("LevelInfo", levels);
        WriteTable("LevelBoxInfo", R"({"data":[{"id":1,"unlockLevel":5,"coinCount":50}]})");
        WriteTable("StarBoxInfo", R"({"data":[{"id":1,"unlockStar":20,"remindCount":1}]})");
        WriteTable("MultiStarInterval",
                   R"({"data":[{"id":2,"interval":3.0},{"id":3,"interval":2.5}]})");
    }

    const std::filesystem::path& Dir() const { return dir_.Path(); }

private:
    TablesTempDir dir_;
    ph::Settings previous_;
};
