// PlayerData: the player's local record (level, stars, props, coins, unlock
// and guide flags, chest rows, vibration lengths, failures per early level).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "game/data/BoolData.h"
#include "game/data/DictionaryData.h"
#include "game/data/IntData.h"
#include "game/data/ListedEntry.h"
#include "game/data/LongData.h"

// The static holder of the player's progress. Each entry is a persisted
// handle whose store key is the entry's name; callers use its Value. The
// handles are made together, in declaration order, the first time any entry
// is used, and live for the run. Making them reads nothing, and they hold no
// values, so a test may swap the store underneath (PersistedStore).
//
// A fresh install plays level 1 with 5 hints, 5 freezes, no coins, no stars,
// both props locked, and the first level chest and star chest rows (id 1).
//
// The account as the game server keeps it (its own level, strength, cash) is
// UserInfo, not this record; the two levels are counted separately.
class PlayerData {
public:
    // The debug overlay's heading for the listed entries.
    static constexpr std::string_view DisplayName = "玩家数据";

    // Build number that first ran here; 0 until the boot sets it.
    static IntData& InstallVersion();
    // Vibration length in milliseconds of a button click.
    static LongData& ClickVibrator();
    // Vibration length in milliseconds of each drop of the bag.
    static LongData& BagVibrator();
    // Vibration length in milliseconds of touching an item (not read by the game).
    static LongData& ClickItemVibrator();
    // Vibration length in milliseconds of a matched pair's removal.
    static LongData& RemovoGroupVibrator();
    // Level the next game plays, from 1.
    static IntData& CurLevel();
    // Stars earned and not yet spent on star chests.
    static IntData& CurStarCount();
    // Hints owned.
    static IntData& RemindCount();
    // Freezes owned.
    static IntData& FreezeCount();
    // Coins owned.
    static IntData& CoinCount();
    // Whether the hint button is unlocked.
    static BoolData& IsUnlockRemind();
    // Whether the freeze button is unlocked.
    static BoolData& IsUnlockFreeze();
    // Row id of the level-chest table holding the next level chest.
    static IntData& CurLevelChestLevel();
    // Row id of the star-chest table holding the next star chest.
    static IntData& CurStarChestLevel();
    // Whether the first cash-reward guide has been started.
    static BoolData& IsGuidedCash();
    // Whether the home window points at its cash-withdrawal button.
    static BoolData& IsGuidingCash();
    // Times each level up to 20 was lost, by level number.
    static DictionaryData<std::int32_t, std::int32_t>& FailedCountDic();

    // The entries the debug overlay shows and edits, with their display
    // names, in declaration order; valid for the run.
    static std::span<const ListedEntry> Listed();

private:
    struct Entries;
    static Entries& All();
};
