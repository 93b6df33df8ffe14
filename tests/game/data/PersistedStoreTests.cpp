// Which store the handles use: the save in the user folder, and what happens
// when it cannot be opened.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Error.h"
#include "engine/core/Settings.h"
#include "game/data/IntData.h"
#include "game/data/PersistedStore.h"
#include "tests/game/data/DataFixture.h"

namespace {

using ::testing::HasSubstr;

// Exercises how PersistedStore finds and opens its file, which DataTest skips by installing a
// store directly. No store is in place when a test starts: SetUp resets, and the first handle
// access or Current() opens the save in the settings' user folder, so UseUserDir must come before
// that. OpenAt picks a file explicitly. Failures are judged by the ph::Error raised and by what is
// left in the file or in use.
class PersistedStoreTest : public ::testing::Test {
protected:
    void SetUp() override { PersistedStore::Reset(); }
    void TearDown() override { PersistedStore::Reset(); }

    // Points the settings' user folder at `folder`.
    static void UseUserDir(const std::filesystem::path& folder) {
        ph::Settings settings;
        settings.userDir = folder.string();
        ph::Settings::SetCurrent(settings);
    }

    static void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a store tries to open the file.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    static std::string ReadFile(const std::filesystem::path& file) {
        std::string bytes(std::filesystem::file_size(file), '\0');
        std::ifstream(file, std::ios::binary).read(bytes.data(), std::ssize(bytes));
        return bytes;
    }

    // Being a fixture member, the folder outlives TearDown, which resets the store first.
    TempDir dir;
};

TEST_F(PersistedStoreTest, TheSaveIsOpenedInTheUserFolderOnFirstUse) {
    UseUserDir(dir / "not/yet/there");
    IntData("CurLevel", 1).SetValue(4);
    EXPECT_EQ(PersistedStore::Current().File(), dir / "not/yet/there/prefs.db");

    // Forces a second opening, so the 4 has to be read from the file.
    PersistedStore::Reset();
    EXPECT_EQ(IntData("CurLevel", 1).Value(), 4);
}

TEST_F(PersistedStoreTest, ASaveThatCannotBeOpenedRaisesAndIsLeftUntouched) {
    const std::string garbage(4096, 'x');
    UseUserDir(dir / "user");
    std::filesystem::create_directories(dir / "user");
    WriteFile(dir / "user/prefs.db", garbage);
    // The inner catch checks the message and rethrows, so EXPECT_THROW can still check the type.
    EXPECT_THROW(
        try { IntData("CurLevel", 1).Value(); } catch (const ph::Error& e) {
            EXPECT_THAT(e.what(), HasSubstr("persisted store"));
            EXPECT_THAT(e.what(), HasSubstr("prefs.db"));
            throw;
        },
        ph::Error);
    EXPECT_EQ(ReadFile(dir / "user/prefs.db"), garbage);

    // A user folder that is a file cannot hold the save either.
    WriteFile(dir / "plain-file", "x");
    UseUserDir(dir / "plain-file");
    EXPECT_THROW(PersistedStore::Current(), ph::Error);
}

TEST_F(PersistedStoreTest, OpeningAnotherSaveThatFailsKeepsTheOneInUse) {
    PersistedStore::OpenAt(dir / "good/prefs.db");
    IntData("CoinCount", 0).SetValue(30);
    WriteFile(dir / "bad.db", std::string(4096, 'x'));
    EXPECT_THROW(PersistedStore::OpenAt(dir / "bad.db"), ph::Error);
    // The failed OpenAt must not disturb the current store: the 30 is still readable.
    EXPECT_EQ(IntData("CoinCount", 0).Value(), 30);
    EXPECT_EQ(PersistedStore::Current().File(), dir / "good/prefs.db");
}

}  // namespace
