// The static holders: every entry's key and default as a fresh install sees
// it, the overlay's lists, and handles that follow the store underneath.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/data/GameConfig.h"
#include "game/data/PlayerData.h"
#include "tests/game/data/DataFixture.h"

namespace {

using ::testing::ElementsAreArray;

// Holds the static holders to tables written out by hand: keys, default text, stored types and the
// overlay's lists. DataTest::SetUp installs an empty store before each test, so a value read
// before any write is the default. The handles are shared statics reached by reference or pointer,
// so a value set through one accessor call is seen by the next, and the list tests compare handle
// addresses rather than values. The last test changes the store under those same handles and
// expects reads to go to whichever store is installed at that moment.
struct Entry {
    PersistedData& handle;
    std::string key;
    std::string freshText;  // the text form on a fresh install
};

TEST_F(DataTest, PlayerDataEntriesAsAFreshInstallSeesThem) {
    // The handle member is a reference to the common base class, so integer, switch, text-stored
    // and dictionary handles fit in one table and are checked through Key and ToString alone.
    const Entry entries[] = {
        {PlayerData::InstallVersion(), "InstallVersion", "0"},
        {PlayerData::ClickVibrator(), "ClickVibrator", "25"},
        {PlayerData::BagVibrator(), "BagVibrator", "100"},
        {PlayerData::ClickItemVibrator(), "ClickItemVibrator", "25"},
        {PlayerData::RemovoGroupVibrator(), "RemovoGroupVibrator", "100"},
        {PlayerData::CurLevel(), "CurLevel", "1"},
        {PlayerData::CurStarCount(), "CurStarCount", "0"},
        {PlayerData::RemindCount(), "RemindCount", "5"},
        {PlayerData::FreezeCount(), "FreezeCount", "5"},
        {PlayerData::CoinCount(), "CoinCount", "0"},
        {PlayerData::IsUnlockRemind(), "IsUnlockRemind", "False"},
        {PlayerData::IsUnlockFreeze(), "IsUnlockFreeze", "False"},
        {PlayerData::CurLevelChestLevel(), "CurLevelChestLevel", "1"},
        {PlayerData::CurStarChestLevel(), "CurStarChestLevel", "1"},
        {PlayerData::IsGuidedCash(), "IsGuidedCash", "False"},
        {PlayerData::IsGuidingCash(), "IsGuidingCash", "False"},
        {PlayerData::FailedCountDic(), "FailedCountDic", R"({"keys":[],"values":[]})"},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(e.handle.Key(), e.key);
        // Nothing has been written yet, so the text comes from the default given in the holder.
        // Changing a default there means changing it here too.
        EXPECT_EQ(e.handle.ToString(), e.freshText);
    }
}

// Writes go through the typed handles and checks go straight to the store, so a handle that
// changes its stored type fails here even if it still reads its own value back.
TEST_F(DataTest, PlayerDataStoresEachEntryInItsHandlesForm) {
    PlayerData::CurLevel().SetValue(12);
    PlayerData::BagVibrator().SetValue(60);
    PlayerData::IsUnlockRemind().SetValue(true);
    PlayerData::FailedCountDic().Set(20, 3);
    EXPECT_EQ(Stored("CurLevel"), Int(12));
    // This count is kept as text: 60 becomes the string "60", and Int(60) would not compare equal
    // because the value's type is part of the comparison.
    EXPECT_EQ(Stored("BagVibrator"), Text("60"));
    EXPECT_EQ(Stored("IsUnlockRemind"), Int(1));
    // The dictionary is one string under one key, with two parallel arrays: key 20 at index 0 of
    // keys belongs to value 3 at index 0 of values.
    EXPECT_EQ(Stored("FailedCountDic"), Text(R"({"keys":[20],"values":[3]})"));
}

TEST_F(DataTest, GameConfigTunablesAndTheirDefaults) {
    // The first half of each pair is a reference to the holder's own handle; the second half is
    // the expected key and default.
    const std::pair<FloatData&, std::pair<std::string, float>> tunables[] = {
        {GameConfig::ItemSelectHeight(), {"ItemSelectHeight", 5.5f}},
        {GameConfig::ItemThrowHeight(), {"ItemThrowHeight", 5.8f}},
        {GameConfig::ItemThrowVelocityX(), {"ItemThrowVelocityX", 0.0f}},
        {GameConfig::ItemThrowVelocityY(), {"ItemThrowVelocityY", 4.0f}},
        {GameConfig::ItemThrowVelocityZ(), {"ItemThrowVelocityZ", 10.0f}},
        {GameConfig::ItemThrowAngleVelocity(), {"ItemThrowAngleVelocity", 5.0f}},
        {GameConfig::ItemTouchVelocityScale(), {"ItemTouchVelocityScale", 0.5f}},
        {GameConfig::ItemMoveVelocityScale(), {"ItemMoveVelocityScale", 12.0f}},
        {GameConfig::ItemStopMoveVelocityScale(), {"ItemStopMoveVelocityScale", 0.7f}},
        {GameConfig::TotalStarFlyInterval(), {"TotalStarFlyInterval", 1.5f}},
        {GameConfig::PitchAdd(), {"PitchAdd", 0.035f}},
        {GameConfig::PitchMax(), {"PitchMax", 1.9f}},
        {GameConfig::ItemDropX(), {"ItemDropX", 0.0f}},
        {GameConfig::ItemDropY(), {"ItemDropY", -25.0f}},
        {GameConfig::ItemDropZ(), {"ItemDropZ", 0.0f}},
        {GameConfig::moveToResultSpeed(), {"moveToResultSpeed", 50.0f}},
        {GameConfig::adjustResultSpeed(), {"adjustResultSpeed", 30.0f}},
        {GameConfig::offsetXTime(), {"offsetXTime", 0.1f}},
        {GameConfig::resetXTime(), {"resetXTime", 0.2f}},
        {GameConfig::removeOffsetX(), {"removeOffsetX", 0.3f}},
    };
    for (const auto& [handle, expected] : tunables) {
        SCOPED_TRACE(expected.first);
        EXPECT_EQ(handle.Key(), expected.first);
        // Exact comparison works without a tolerance because the expected literal is itself a
        // float: 0.035f rounds the same way on both sides.
        EXPECT_EQ(handle.Value(), expected.second);
        // This has to come after Value(), so that a handle that saved its default while reading it
        // would be caught.
        EXPECT_FALSE(Store().HasKey(expected.first)) << "reading a default writes nothing";
    }
}

// Turns the listed entries into plain pairs that the matcher can compare and print. The names are
// copied, while the data pointers still point at the holders' handles, so a matching name on the
// wrong handle fails.
std::vector<std::pair<std::string, PersistedData*>> Names(std::span<const ListedEntry> listed) {
    std::vector<std::pair<std::string, PersistedData*>> names;
    for (const ListedEntry& e : listed) names.emplace_back(e.displayName, e.data);
    return names;
}

TEST_F(DataTest, TheOverlayListsTheMarkedEntriesInDeclarationOrder) {
    const std::pair<std::string, PersistedData*> player[] = {
        {"当前地图等级", &PlayerData::CurLevel()},
        {"当前星星数量", &PlayerData::CurStarCount()},
        {"提示次数", &PlayerData::RemindCount()},
        {"冻结时间次数", &PlayerData::FreezeCount()},
        {"金币数量", &PlayerData::CoinCount()},
        {"是否解锁提示", &PlayerData::IsUnlockRemind()},
        {"是否解锁冻结时间", &PlayerData::IsUnlockFreeze()},
        {"当前等级宝箱等级", &PlayerData::CurLevelChestLevel()},
        {"当前星星宝箱等级", &PlayerData::CurStarChestLevel()},
    };
    // ElementsAreArray wants the same length and the same order, so an added, dropped or moved
    // entry fails. Entries without a place in the overlay, such as InstallVersion and
    // FailedCountDic, must stay out.
    EXPECT_THAT(Names(PlayerData::Listed()), ElementsAreArray(player));

    // Fifteen of the twenty tunables are listed; the five from moveToResultSpeed to removeOffsetX
    // are not.
    const std::pair<std::string, PersistedData*> config[] = {
        {"点击物品时,物品高度", &GameConfig::ItemSelectHeight()},
        {"丢回场景时,物品高度", &GameConfig::ItemThrowHeight()},
        {"丢回场景时,物品速度X", &GameConfig::ItemThrowVelocityX()},
        {"丢回场景时,物品速度Y", &GameConfig::ItemThrowVelocityY()},
        {"丢回场景时,物品速度Z", &GameConfig::ItemThrowVelocityZ()},
        {"丢回场景时,物品角速度", &GameConfig::ItemThrowAngleVelocity()},
        {"点击物品时,物品移动速度", &GameConfig::ItemTouchVelocityScale()},
        {"拖动物体时,物品移动速度", &GameConfig::ItemMoveVelocityScale()},
        {"停止拖动物体时,物品移动速度", &GameConfig::ItemStopMoveVelocityScale()},
        {"星星飞行总时长", &GameConfig::TotalStarFlyInterval()},
        {"递增音调", &GameConfig::PitchAdd()},
        {"最大音调", &GameConfig::PitchMax()},
        {"物体掉落X速度", &GameConfig::ItemDropX()},
        {"物体掉落Y速度", &GameConfig::ItemDropY()},
        {"物体掉落Z速度", &GameConfig::ItemDropZ()},
    };
    EXPECT_THAT(Names(GameConfig::Listed()), ElementsAreArray(config));
}

// The overlay's edit path: the shown text goes back through ResetValue.
TEST_F(DataTest, AnOverlayEditLandsInTheStoreUnderTheEntrysKey) {
    // Index 4 is CoinCount and index 0 below is ItemSelectHeight, by the order the list test
    // fixes. Reordering the declarations breaks these lines as well.
    PlayerData::Listed()[4].data->ResetValue("250");
    GameConfig::Listed()[0].data->ResetValue("6.25");
    EXPECT_EQ(PlayerData::CoinCount().Value(), 250);
    EXPECT_EQ(Stored("ItemSelectHeight"), Float(6.25f));
}

TEST_F(DataTest, HoldersFollowTheStoreUnderneathAndTheSaveOutlivesIt) {
    PlayerData::CurLevel().SetValue(7);
    GameConfig::PitchMax().SetValue(2.5f);

    // A local folder, removed at the end of the test body and so before TearDown. By then the
    // store in use is the one in dir again.
    TempDir other;
    UseStoreAt(other / "prefs.db");
    // The same handle that was just set to 7 now finds no key in the new store and gives its
    // default, 1.
    EXPECT_EQ(PlayerData::CurLevel().Value(), 1);
    EXPECT_EQ(GameConfig::PitchMax().Value(), 1.9f);

    // Drops the second store, then opens the first file anew, so 7 and 2.5 have to come from what
    // was saved in that file.
    PersistedStore::Reset();
    PersistedStore::OpenAt(dir / "prefs.db");
    EXPECT_EQ(PlayerData::CurLevel().Value(), 7);
    EXPECT_EQ(GameConfig::PitchMax().Value(), 2.5f);
}

}  // namespace
