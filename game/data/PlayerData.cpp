/*
 * Groups the player's saved values into one block of handles, built together on the first call to
 * any accessor or to Listed(). Accessors return the concrete handle type, so callers work with
 * real integers, flags or the dictionary, while the overlay sees nine of the seventeen through the
 * common base and deals in text. Both routes end at the same handle and the same key, so an edit
 * in the overlay shows at the next Value() call.
 */
#include "game/data/PlayerData.h"

#include <array>

// Declaration order is the order the handles are made in and the order the
// overlay lists them in.
struct PlayerData::Entries {
    IntData InstallVersion{"InstallVersion", 0};
    // The vibration lengths are LongData, which keeps text in the store; turning one into IntData
    // would make it look in the integer slot and miss a length already saved.
    LongData ClickVibrator{"ClickVibrator", 25};
    LongData BagVibrator{"BagVibrator", 100};
    LongData ClickItemVibrator{"ClickItemVibrator", 25};
    LongData RemovoGroupVibrator{"RemovoGroupVibrator", 100};
    IntData CurLevel{"CurLevel", 1};
    IntData CurStarCount{"CurStarCount", 0};
    IntData RemindCount{"RemindCount", 5};
    IntData FreezeCount{"FreezeCount", 5};
    IntData CoinCount{"CoinCount", 0};
    BoolData IsUnlockRemind{"IsUnlockRemind", false};
    BoolData IsUnlockFreeze{"IsUnlockFreeze", false};
    IntData CurLevelChestLevel{"CurLevelChestLevel", 1};
    IntData CurStarChestLevel{"CurStarChestLevel", 1};
    BoolData IsGuidedCash{"IsGuidedCash", false};
    BoolData IsGuidingCash{"IsGuidingCash", false};
    DictionaryData<std::int32_t, std::int32_t> FailedCountDic{"FailedCountDic"};

    // A new handle does not appear in the overlay until it gets a row here and the array size
    // grows with it.
    const std::array<ListedEntry, 9> listed{{
        {"当前地图等级", &CurLevel},
        {"当前星星数量", &CurStarCount},
        {"提示次数", &RemindCount},
        {"冻结时间次数", &FreezeCount},
        {"金币数量", &CoinCount},
        {"是否解锁提示", &IsUnlockRemind},
        {"是否解锁冻结时间", &IsUnlockFreeze},
        {"当前等级宝箱等级", &CurLevelChestLevel},
        {"当前星星宝箱等级", &CurStarChestLevel},
    }};
};

PlayerData::Entries& PlayerData::All() {
    // A function-local static is built when first reached, so a call made during another file's
    // static initialisation still finds finished handles.
    static Entries entries;
    return entries;
}

IntData& PlayerData::InstallVersion() {
    return All().InstallVersion;
}
LongData& PlayerData::ClickVibrator() {
    return All().ClickVibrator;
}
LongData& PlayerData::BagVibrator() {
    return All().BagVibrator;
}
LongData& PlayerData::ClickItemVibrator() {
    return All().ClickItemVibrator;
}
LongData& PlayerData::RemovoGroupVibrator() {
    return All().RemovoGroupVibrator;
}
IntData& PlayerData::CurLevel() {
    return All().CurLevel;
}
IntData& PlayerData::CurStarCount() {
    return All().CurStarCount;
}
IntData& PlayerData::RemindCount() {
    return All().RemindCount;
}
IntData& PlayerData::FreezeCount() {
    return All().FreezeCount;
}
IntData& PlayerData::CoinCount() {
    return All().CoinCount;
}
BoolData& PlayerData::IsUnlockRemind() {
    return All().IsUnlockRemind;
}
BoolData& PlayerData::IsUnlockFreeze() {
    return All().IsUnlockFreeze;
}
IntData& PlayerData::CurLevelChestLevel() {
    return All().CurLevelChestLevel;
}
IntData& PlayerData::CurStarChestLevel() {
    return All().CurStarChestLevel;
}
BoolData& PlayerData::IsGuidedCash() {
    return All().IsGuidedCash;
}
BoolData& PlayerData::IsGuidingCash() {
    return All().IsGuidingCash;
}
DictionaryData<std::int32_t, std::int32_t>& PlayerData::FailedCountDic() {
    return All().FailedCountDic;
}

// The span refers to the array inside the static block, so nothing is copied and callers have
// nothing to free.
std::span<const ListedEntry> PlayerData::Listed() {
    return All().listed;
}
