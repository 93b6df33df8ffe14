/*
 * Serves five design tables as maps keyed by id, loading them together on the first access. The
 * public accessors go through All(), which returns the set kept by Storage() or builds a new one,
 * so the first caller pays for the whole load and sees its errors. LevelTime() looks up the
 * player's current level in the level map. Reset() empties the holder, which ends the life of the
 * maps handed out earlier.
 */
#include "game/core/GameData.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Error.h"
#include "game/core/LevelInfoConfig.h"
#include "game/core/MultiStarInterval.h"
#include "game/core/XlsxJsonStructureLoader.h"
#include "game/data/PlayerData.h"

struct GameData::Tables {
    std::map<std::int32_t, XlsxInfo::ItemInfo> itemInfoDic;
    std::map<std::int32_t, XlsxInfo::LevelInfo> levelInfoDic;
    std::map<std::int32_t, XlsxInfo::LevelBoxInfo> levelBoxInfoDic;
    std::map<std::int32_t, XlsxInfo::StarBoxInfo> starBoxInfoDic;
    std::map<std::int32_t, float> multiStarIntervalDic;
};

namespace {

// Puts every record under its id; an id used twice names both rows.
template <typename T, typename V, typename Value>
void FillById(std::map<std::int32_t, V>& map, const std::vector<T>& rows, Value value) {
    // Remembers the 1-based row where an id first appeared. Ids 5, 7, 5 stop at the third record,
    // and the message names rows 1 and 3.
    std::map<std::int32_t, std::size_t> rowOf;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // emplace leaves an existing entry alone, so on a duplicate `at->second` is still the
        // first row.
        const auto [at, added] = rowOf.emplace(rows[i].id, i + 1);
        if (!added) {
            throw ph::Error(XlsxJsonStructureLoader::ResourceName(T::TypeName) + " (table " +
                            T::TypeName + "): id " + std::to_string(rows[i].id) +
                            " is used by rows " + std::to_string(at->second) + " and " +
                            std::to_string(i + 1));
        }
        map.emplace(rows[i].id, value(rows[i]));
    }
}

}  // namespace

// The pointer is returned by reference because All() fills and Reset() empties the same one.
std::unique_ptr<GameData::Tables>& GameData::Storage() {
    static std::unique_ptr<GameData::Tables> tables;
    return tables;
}

const GameData::Tables& GameData::All() {
    std::unique_ptr<Tables>& loaded = Storage();
    if (loaded) return *loaded;
    // Built aside and kept only when every table has loaded, so a failure
    // leaves no half-filled maps behind.
    auto tables = std::make_unique<Tables>();
    const auto same = [](const auto& row) { return row; };

    const std::vector<XlsxInfo::ItemInfo> items =
        XlsxJsonStructureLoader::Load<XlsxInfo::ItemInfo>();
    // Init runs before the ids are checked and before the other tables load. If a later step
    // throws, the next access calls it again.
    LevelInfoConfig::Init(items);
    FillById(tables->itemInfoDic, items, same);
    FillById(tables->levelInfoDic, XlsxJsonStructureLoader::Load<XlsxInfo::LevelInfo>(), same);
    FillById(tables->levelBoxInfoDic, XlsxJsonStructureLoader::Load<XlsxInfo::LevelBoxInfo>(),
             same);
    FillById(tables->starBoxInfoDic, XlsxJsonStructureLoader::Load<XlsxInfo::StarBoxInfo>(), same);
    // Only the interval is kept from these rows, so the map holds plain floats.
    FillById(tables->multiStarIntervalDic,
             XlsxJsonStructureLoader::Load<XlsxInfo::MultiStarInterval>(),
             [](const XlsxInfo::MultiStarInterval& row) { return row.interval; });
    loaded = std::move(tables);
    return *loaded;
}

const std::map<std::int32_t, XlsxInfo::ItemInfo>& GameData::ItemInfoDic() {
    return All().itemInfoDic;
}

const std::map<std::int32_t, XlsxInfo::LevelInfo>& GameData::LevelInfoDic() {
    return All().levelInfoDic;
}

const std::map<std::int32_t, XlsxInfo::LevelBoxInfo>& GameData::LevelBoxInfoDic() {
    return All().levelBoxInfoDic;
}

const std::map<std::int32_t, XlsxInfo::StarBoxInfo>& GameData::StarBoxInfoDic() {
    return All().starBoxInfoDic;
}

const std::map<std::int32_t, float>& GameData::MultiStarIntervalDic() {
    return All().multiStarIntervalDic;
}

float GameData::LevelTime() {
    const auto& levels = LevelInfoDic();
    const std::int32_t level = PlayerData::CurLevel().Value();
    const auto row = levels.find(level);
    // A missing level is an error here; no default time is substituted.
    if (row == levels.end())
        throw ph::Error("LevelInfo: the table has no row for level " + std::to_string(level));
    return row->second.levelTime;
}

void GameData::Reset() {
    Storage().reset();
}
