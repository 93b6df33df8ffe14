/*
 * Chooses the item ids that make up a level. Init sorts the item table into groups by category and
 * size class, held in the one static map behind Groups(), and must run before CreateItemIds, which
 * throws for a category it does not find there. CreateItemIds shuffles the level's group, takes as
 * many ids per size class as the row asks for, and mixes countPerGroup copies of each into a list.
 * If the row has sequence texts, one is drawn and its pairs are put in at fixed positions
 * afterwards.
 */
#include "game/core/LevelInfoConfig.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>

#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "game/core/GameData.h"
#include "game/data/PlayerData.h"
#include "game/util/Dbg.h"
#include "game/util/Extensions.h"

namespace {

// The four size classes in composition order: small, medium, big, giant.
constexpr std::array<std::int32_t, 4> SizeClasses{1, 2, 3, 4};
// Shares its index with SizeClasses and with the counts, ids and reserve arrays of CreateItemIds:
// index is size class minus 1.
constexpr std::array<const char*, 4> SizeNames{"small", "medium", "big", "giant"};

// One pinned pair of a sequence text.
struct PinnedPair {
    std::string text;
    // Counted from 1, in the list as it stands when this pair's turn comes.
    std::int32_t position = 0;
    std::size_t sizeIndex = 0;  // 0 small .. 3 giant
};

std::string LevelName(const XlsxInfo::LevelInfo& level) {
    return "LevelInfo row for level " + std::to_string(level.id);
}

// A decimal integer with optional surrounding spaces and sign.
std::optional<std::int32_t> ParseWhole(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars reads a minus sign but not a plus, so the plus is dropped by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12a" is refused, as is a number too large for 32 bits.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The entries of one sequence text, in text order. Entries of a size class
// that has no list pin nothing: placing the id 0 for them would make an item
// the table does not have.
std::vector<PinnedPair> ParseSequence(const XlsxInfo::LevelInfo& level, std::string_view text) {
    // "12_3,1_4" gives position 12 with sizeIndex 2, then position 1 with sizeIndex 3. Positions
    // are not range-checked here, since the limit depends on the list's length when each pair is
    // inserted.
    std::vector<PinnedPair> pairs;
    for (const std::string& entry : Extensions::SplitChar(text, ',')) {
        const std::vector<std::string> pieces = Extensions::SplitChar(entry, '_');
        const std::optional<std::int32_t> position =
            pieces.size() >= 2 ? ParseWhole(pieces[0]) : std::nullopt;
        const std::optional<std::int32_t> sizeClass =
            pieces.size() >= 2 ? ParseWhole(pieces[1]) : std::nullopt;
        if (!position || !sizeClass) {
            throw ph::Error(LevelName(level) + ": itemSequence entry \"" + entry +
                            "\" is not a position and a size class joined by \"_\"");
        }
        if (*sizeClass < 1 || *sizeClass > 4) {
            Dbg::LogErrorFormat(
                "{0}: itemSequence entry \"{1}\" has size class {2}, not 1 to 4; "
                "it pins nothing",
                LevelName(level), entry, *sizeClass);
            continue;
        }
        pairs.push_back({entry, *position, static_cast<std::size_t>(*sizeClass - 1)});
    }
    return pairs;
}

void AppendPairsShuffled(std::vector<std::int32_t>& result,
                         const std::array<std::vector<std::int32_t>, 4>& ids) {
    for (std::int32_t copy = 0; copy < LevelInfoConfig::countPerGroup; ++copy)
        for (const auto& list : ids) result.insert(result.end(), list.begin(), list.end());
    // Shuffles all of `result`, not just what was added, so pinned pairs may go in only after this
    // call; earlier ones would be scattered.
    Extensions::Shuffle(result);
}

}  // namespace

std::map<std::string, ItemInfoGroup, std::less<>>& LevelInfoConfig::Groups() {
    static std::map<std::string, ItemInfoGroup, std::less<>> groups;
    return groups;
}

const std::map<std::string, ItemInfoGroup, std::less<>>& LevelInfoConfig::ItemInfoGroupDic() {
    return Groups();
}

void LevelInfoConfig::Init(const std::vector<XlsxInfo::ItemInfo>& itemInfos) {
    auto& groups = Groups();
    groups.clear();
    for (const XlsxInfo::ItemInfo& item : itemInfos) {
        // Both groups are created even if the item's size has no list, so its category is still
        // found later, with empty lists. std::map keeps references valid as it grows, so `own`
        // survives the next lookup.
        ItemInfoGroup& own = groups[item.itemCategory];
        ItemInfoGroup& all = groups[std::string(AllCategory)];
        std::vector<XlsxInfo::ItemInfo>* ownList = own.ItemsOfSize(item.itemSize);
        if (!ownList) continue;
        ownList->push_back(item);
        // An item whose own category is "all" is already in that group; a
        // second copy could put its id four times into one level.
        if (&own != &all) all.ItemsOfSize(item.itemSize)->push_back(item);
    }
}

std::vector<std::int32_t> LevelInfoConfig::CreateItemIds() {
    const auto& levels = GameData::LevelInfoDic();
    const std::int32_t curLevel = PlayerData::CurLevel().Value();
    const auto row = levels.find(curLevel);
    if (row == levels.end())
        throw ph::Error("LevelInfo: the table has no row for level " + std::to_string(curLevel));
    return CreateItemIds(row->second);
}

std::vector<std::int32_t> LevelInfoConfig::CreateItemIds(const XlsxInfo::LevelInfo& level) {
    auto& groups = Groups();
    const auto found = groups.find(level.itemCategory);
    if (found == groups.end()) {
        throw ph::Error(LevelName(level) + ": no item has the category \"" + level.itemCategory +
                        "\"");
    }
    ItemInfoGroup& group = found->second;

    // These views point into the strings of `level`, which outlives them.
    std::vector<std::string_view> sequences;
    for (const std::string& text : level.itemSequence)
        if (!text.empty()) sequences.push_back(text);

    // Has to come before the picks below, which take items from the front of each list. It acts on
    // the stored group, not on a copy.
    group.Shuffle();

    const std::array<std::int32_t, 4> counts{level.smallItemGroup, level.mediumItemGroup,
                                             level.bigItemGroup, level.giantItemGroup};
    std::array<std::vector<std::int32_t>, 4> ids;
    for (std::size_t s = 0; s < SizeClasses.size(); ++s) {
        const std::vector<XlsxInfo::ItemInfo>& items = *group.ItemsOfSize(SizeClasses[s]);
        // Keeps the index below in range: 5 items from a list of 4 throw, while 0 from an empty
        // list is fine.
        if (counts[s] < 0 || static_cast<std::size_t>(counts[s]) > items.size()) {
            throw ph::Error(LevelName(level) + ": asks for " + std::to_string(counts[s]) + " " +
                            SizeNames[s] + " items of category \"" + level.itemCategory +
                            "\", which has " + std::to_string(items.size()));
        }
        for (std::int32_t i = 0; i < counts[s]; ++i)
            ids[s].push_back(items[static_cast<std::size_t>(i)].id);
    }

    std::vector<std::int32_t> result;
    if (sequences.empty()) {
        AppendPairsShuffled(result, ids);
        return result;
    }

    const int chosen = ph::Random::Range(0, static_cast<int>(sequences.size()));
    const std::vector<PinnedPair> pinned =
        ParseSequence(level, sequences[static_cast<std::size_t>(chosen)]);
    // Pinned ids move out of `ids`, so the shuffled part does not place them as well. With 3 small
    // items, "5_1" and a countPerGroup of 2, two ids stay and fill 4 places, one waits here, and
    // the final list has 6.
    std::array<std::vector<std::int32_t>, 4> reserve;
    for (const PinnedPair& pair : pinned) {
        std::vector<std::int32_t>& from = ids[pair.sizeIndex];
        if (from.empty()) {
            throw ph::Error(LevelName(level) + ": itemSequence \"" +
                            std::string(sequences[static_cast<std::size_t>(chosen)]) +
                            "\" pins more " + SizeNames[pair.sizeIndex] +
                            " pairs than the level has");
        }
        reserve[pair.sizeIndex].push_back(from.back());
        from.pop_back();
    }
    // Makes it random which of the set-aside ids of a size class lands on which pin.
    for (auto& list : reserve) Extensions::Shuffle(list);

    AppendPairsShuffled(result, ids);
    for (const PinnedPair& pair : pinned) {
        // One past the end is allowed and appends: with 4 ids in the list, position 5 is valid and
        // 6 throws.
        if (pair.position < 1 || static_cast<std::size_t>(pair.position) > result.size() + 1) {
            throw ph::Error(LevelName(level) + ": itemSequence entry \"" + pair.text +
                            "\" pins a pair at position " + std::to_string(pair.position) +
                            ", but the list has " + std::to_string(result.size()) +
                            " ids at that point");
        }
        std::vector<std::int32_t>& from = reserve[pair.sizeIndex];
        // There is an id to take, because the loop above set aside exactly one for each pinned
        // pair.
        const std::int32_t id = from.back();
        from.pop_back();
        // The copies go in side by side and push later ids back, earlier pins included. With two
        // copies, "1_1,1_2" puts the medium pair at 1 and moves the small pair to 3.
        result.insert(result.begin() + (pair.position - 1), countPerGroup, id);
    }
    return result;
}
