#include "pipeline/TableChecker.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

namespace ph::pipeline {

namespace {

constexpr std::string_view AllCategory = "all";
constexpr std::array<std::string_view, 4> GroupColumns{"smallItemGroup", "mediumItemGroup",
                                                       "bigItemGroup", "giantItemGroup"};
constexpr std::array<std::string_view, 4> SizeNames{"small", "medium", "big", "giant"};

// Items per size class (index 0 small .. 3 giant) of each category and of "all".
using Capacity = std::map<std::string, std::array<int, 4>, std::less<>>;

const TableSheet* Sheet(const SheetMap& sheets, std::string_view type) {
    const auto found = sheets.find(type);
    return found == sheets.end() ? nullptr : &found->second;
}

// Unique keys (ids or Key texts); returns the rows by id for later checks.
std::map<std::int32_t, std::size_t> CheckUniqueIds(const TableSheet& sheet, Report& report) {
    std::map<std::int32_t, std::size_t> rowOf;
    for (std::size_t i = 0; i < sheet.RowCount(); ++i) {
        if (!sheet.Has(i, "id")) continue;
        const auto [at, added] = rowOf.emplace(sheet.Int(i, "id"), i);
        if (!added) {
            report.Error(sheet.FileName(), sheet.RowLabel(i), "id",
                         "the id is already used by row " + std::to_string(at->second + 1));
        }
    }
    return rowOf;
}

// Ids 1 to N with no gap, as numbered rows of levels and chests must be.
void CheckNumberedFromOne(const TableSheet& sheet, const std::map<std::int32_t, std::size_t>& ids,
                          std::string_view what, Report& report) {
    const auto count = static_cast<std::int32_t>(ids.size());
    std::vector<std::string> wrong;
    for (std::int32_t n = 1; n <= count; ++n)
        if (!ids.contains(n)) wrong.push_back(std::to_string(n));
    if (!wrong.empty()) {
        std::string list;
        for (const auto& w : wrong) list += (list.empty() ? "" : ", ") + w;
        report.Error(sheet.FileName(), "", "id",
                     "the " + std::string(what) + " must be numbered 1 to " +
                         std::to_string(count) + " without gaps; missing " + list);
    }
}

Capacity CheckItems(const TableSheet& sheet, Report& report) {
    Capacity capacity;
    capacity[std::string(AllCategory)] = {};
    std::map<std::string, std::size_t> modelRow;
    for (std::size_t i = 0; i < sheet.RowCount(); ++i) {
        const std::string row = sheet.RowLabel(i);
        const std::string& file = sheet.FileName();
        if (sheet.Has(i, "id") && sheet.Int(i, "id") <= 0)
            report.Error(file, row, "id", "item ids start at 1");
        const std::string category = sheet.Text(i, "itemCategory");
        if (sheet.Has(i, "itemCategory") && category.empty())
            report.Error(file, row, "itemCategory", "empty");
        if (category == AllCategory) {
            report.Error(file, row, "itemCategory",
                         "\"all\" names the group of every item; it cannot be an item's category");
        }
        const std::int32_t size = sheet.Int(i, "itemSize");
        if (sheet.Has(i, "itemSize") && (size < 1 || size > 4)) {
            report.Warn(
                file, row, "itemSize",
                "size class " + std::to_string(size) + " is not 1 to 4: the item is in no level");
        }
        for (std::string_view column : {"pathName", "prefabName"})
            if (sheet.Has(i, column) && sheet.Text(i, column).empty())
                report.Error(file, row, std::string(column), "empty");
        const std::string model = sheet.Text(i, "pathName") + sheet.Text(i, "prefabName");
        if (!model.empty()) {
            const auto [at, added] = modelRow.emplace(model, i);
            if (!added) {
                report.Error(file, row, "prefabName",
                             "the model \"" + model + "\" is already used by row " +
                                 std::to_string(at->second + 1) +
                                 ": two ids would look alike but never match");
            }
        }
        if (sheet.Has(i, "boxScaleRate") && sheet.Float(i, "boxScaleRate") <= 0)
            report.Error(file, row, "boxScaleRate",
                         "must be above 0, or the item vanishes in a slot");
        if (!category.empty() && category != AllCategory) {
            auto& own = capacity[category];
            if (size >= 1 && size <= 4) {
                ++own[static_cast<std::size_t>(size - 1)];
                ++capacity[std::string(AllCategory)][static_cast<std::size_t>(size - 1)];
            }
        }
    }
    return capacity;
}

// Checks one sequence text of a level whose group counts are `counts`.
void CheckSequence(const TableSheet& sheet, std::size_t i, std::size_t index,
                   const std::string& text, const std::array<std::int32_t, 4>& counts,
                   Report& report) {
    const std::string row = sheet.RowLabel(i);
    const std::string where = "itemSequence";
    const std::string which = "alternative " + std::to_string(index + 1) + " \"" + text + "\"";
    struct Entry {
        std::string text;
        std::int64_t position;
        std::int64_t sizeClass;
    };
    std::vector<Entry> entries;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string entry = text.substr(start, comma - start);
        start = comma + 1;
        if (entry.empty()) continue;
        const std::size_t underscore = entry.find('_');
        const auto digits = [](std::string_view s) {
            return !s.empty() && s.size() <= 9 &&
                   std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        if (underscore == std::string::npos || !digits(entry.substr(0, underscore)) ||
            !digits(entry.substr(underscore + 1))) {
            report.Error(sheet.FileName(), row, where,
                         which + ": entry \"" + entry +
                             "\" is not a position and a size class joined by \"_\" (like 12_3)");
            return;
        }
        entries.push_back({entry, std::stoll(entry.substr(0, underscore)),
                           std::stoll(entry.substr(underscore + 1))});
    }
    std::array<std::int32_t, 4> pinned{};
    for (const Entry& e : entries) {
        if (e.sizeClass < 1 || e.sizeClass > 4) {
            report.Error(sheet.FileName(), row, where,
                         which + ": entry \"" + e.text + "\" has size class " +
                             std::to_string(e.sizeClass) + ", not 1 to 4");
            return;
        }
        ++pinned[static_cast<std::size_t>(e.sizeClass - 1)];
    }
    std::int64_t total = 0;
    for (std::size_t s = 0; s < 4; ++s) {
        if (pinned[s] > counts[s]) {
            report.Error(sheet.FileName(), row, where,
                         which + " pins " + std::to_string(pinned[s]) + " " +
                             std::string(SizeNames[s]) + " pairs; the level has " +
                             std::to_string(counts[s]));
            return;
        }
        total += counts[s] - pinned[s];
    }
    // The pairs not pinned come first; each pinned pair is then put in at its
    // position of the list as it stands, so later entries count the earlier ones.
    std::int64_t length = 2 * total;
    for (const Entry& e : entries) {
        if (e.position < 1 || e.position > length + 1) {
            report.Error(sheet.FileName(), row, where,
                         which + ": entry \"" + e.text + "\" puts a pair at position " +
                             std::to_string(e.position) + ", but only positions 1 to " +
                             std::to_string(length + 1) + " exist at that point");
            return;
        }
        length += 2;
    }
}

void CheckLevels(const TableSheet& sheet, const Capacity& capacity, Report& report) {
    CheckNumberedFromOne(sheet, CheckUniqueIds(sheet, report), "levels", report);
    for (std::size_t i = 0; i < sheet.RowCount(); ++i) {
        const std::string row = sheet.RowLabel(i);
        const std::string& file = sheet.FileName();
        std::array<std::int32_t, 4> counts{};
        std::int64_t total = 0;
        for (std::size_t s = 0; s < 4; ++s) {
            counts[s] = sheet.Int(i, GroupColumns[s]);
            if (counts[s] < 0) report.Error(file, row, std::string(GroupColumns[s]), "negative");
            total += counts[s];
        }
        if (total <= 0) report.Error(file, row, "", "the level has no items");
        const std::string category = sheet.Text(i, "itemCategory");
        const auto cap = capacity.find(category);
        if (sheet.Has(i, "itemCategory") && cap == capacity.end()) {
            report.Error(file, row, "itemCategory",
                         "no item has the category \"" + category + "\"");
        } else if (cap != capacity.end()) {
            for (std::size_t s = 0; s < 4; ++s) {
                if (counts[s] > cap->second[s]) {
                    report.Error(file, row, std::string(GroupColumns[s]),
                                 "asks for " + std::to_string(counts[s]) + " " +
                                     std::string(SizeNames[s]) + " items; the category \"" +
                                     category + "\" has " + std::to_string(cap->second[s]));
                }
            }
        }
        if (sheet.Has(i, "levelTime") && sheet.Float(i, "levelTime") <= 0)
            report.Error(file, row, "levelTime", "must be above 0 seconds");
        const std::vector<std::string> sequences = sheet.TextList(i, "itemSequence");
        for (std::size_t k = 0; k < sequences.size(); ++k)
            if (!sequences[k].empty()) CheckSequence(sheet, i, k, sequences[k], counts, report);
    }
}

void CheckChests(const TableSheet& sheet, std::string_view unlockColumn, const TableSheet* levels,
                 Report& report) {
    const auto ids = CheckUniqueIds(sheet, report);
    CheckNumberedFromOne(sheet, ids, "chests", report);
    const bool byLevel = unlockColumn == "unlockLevel";
    std::int32_t previousUnlock = 0;
    for (const auto& [id, i] : ids) {
        const std::string row = sheet.RowLabel(i);
        const std::string& file = sheet.FileName();
        const std::int32_t unlock = sheet.Int(i, unlockColumn);
        if (unlock < 1) report.Error(file, row, std::string(unlockColumn), "must be at least 1");
        // Level chests are earned one after the other as levels are passed.
        if (byLevel && unlock >= 1 && unlock <= previousUnlock) {
            report.Error(
                file, row, std::string(unlockColumn),
                "must be above the chest before it (" + std::to_string(previousUnlock) + ")");
        }
        if (byLevel && levels && unlock > static_cast<std::int32_t>(levels->RowCount())) {
            report.Warn(file, row, std::string(unlockColumn),
                        "there are only " + std::to_string(levels->RowCount()) +
                            " levels: this chest never opens");
        }
        previousUnlock = std::max(previousUnlock, unlock);
        bool any = false;
        for (std::string_view column : {"remindCount", "freezeCount", "coinCount"}) {
            const std::int32_t count = sheet.Int(i, column);
            if (count < 0) report.Error(file, row, std::string(column), "negative");
            any = any || count > 0;
        }
        if (!any) report.Warn(file, row, "", "the chest holds nothing");
    }
}

void CheckMultipliers(const TableSheet& sheet, Report& report) {
    CheckUniqueIds(sheet, report);
    for (std::size_t i = 0; i < sheet.RowCount(); ++i) {
        const std::int32_t id = sheet.Int(i, "id");
        if (sheet.Has(i, "id") && (id < 2 || id > 20))
            report.Error(sheet.FileName(), sheet.RowLabel(i), "id", "multipliers run from 2 to 20");
        if (sheet.Has(i, "interval") && sheet.Float(i, "interval") <= 0)
            report.Error(sheet.FileName(), sheet.RowLabel(i), "interval",
                         "must be above 0 seconds");
    }
}

void CheckSounds(const TableSheet& sheet, Report& report) {
    const auto ids = CheckUniqueIds(sheet, report);
    std::set<std::int32_t> known;
    for (const auto& [id, name] : TableChecker::SoundTypes()) {
        known.insert(id);
        if (!ids.contains(id)) {
            report.Error(
                sheet.FileName(), "", "id",
                "no row for the sound " + std::string(name) + " (" + std::to_string(id) + ")");
        }
    }
    for (const auto& [id, i] : ids) {
        if (!known.contains(id))
            report.Error(sheet.FileName(), sheet.RowLabel(i), "id", "no sound type has this id");
        if (sheet.Has(i, "filePath") && sheet.Text(i, "filePath").empty())
            report.Error(sheet.FileName(), sheet.RowLabel(i), "filePath", "empty");
        if (sheet.Float(i, "delayTime") < 0)
            report.Error(sheet.FileName(), sheet.RowLabel(i), "delayTime", "negative");
    }
}

// A text that a formatting step may fill: braces only as "{0}".
bool HasOnlyPlaceholderZero(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '{') {
            if (text.substr(at, 3) != "{0}") return false;
            at += 2;
        } else if (text[at] == '}') {
            return false;
        }
    }
    return true;
}

void CheckLanguages(const TableSheet& sheet, Report& report) {
    std::map<std::string, std::size_t, std::less<>> rowOf;
    for (std::size_t i = 0; i < sheet.RowCount(); ++i) {
        const std::string row = sheet.RowLabel(i);
        const std::string& file = sheet.FileName();
        const std::string key = sheet.Text(i, "Key");
        if (sheet.Has(i, "Key") && key.empty()) report.Error(file, row, "Key", "empty");
        if (!key.empty()) {
            const auto [at, added] = rowOf.emplace(key, i);
            if (!added) {
                report.Error(file, row, "Key",
                             "the key is already used by row " + std::to_string(at->second + 1));
            }
        }
        for (const ColumnSchema& column : sheet.Schema().columns) {
            if (column.name == "Key") continue;
            const std::string text = sheet.Text(i, column.name);
            if (text.empty()) {
                if (column.name == "English") {
                    if (sheet.Has(i, column.name))
                        report.Error(file, row, "English",
                                     "empty: it is every language's fallback");
                } else {
                    report.Warn(file, row, std::string(column.name),
                                "no translation: English is shown");
                }
            } else if (!HasOnlyPlaceholderZero(text)) {
                report.Error(file, row, std::string(column.name),
                             "braces other than the placeholder {0} cannot be formatted");
            }
        }
    }
    for (std::string_view key : TableChecker::RequiredLanguageKeys()) {
        if (!rowOf.contains(key)) {
            report.Error(sheet.FileName(), "", "Key",
                         "no row for the key \"" + std::string(key) + "\", which the game shows");
        }
    }
}

}  // namespace

const std::vector<std::pair<int, std::string_view>>& TableChecker::SoundTypes() {
    static const std::vector<std::pair<int, std::string_view>> types{
        {1, "BGMain"},      {2, "Click"},           {3, "Star"},
        {4, "PassLevel"},   {5, "CountDown"},       {6, "GameFailed"},
        {7, "OpenBox"},     {8, "Freezen"},         {9, "CostCoin"},
        {10, "GetCoin"},    {11, "StrengthFlyEnd"}, {12, "ErrorCollect"},
        {13, "StarCollect"}};
    return types;
}

const std::vector<std::string_view>& TableChecker::RequiredLanguageKeys() {
    static const std::vector<std::string_view> keys{
        "金钱不够的提示", "没有视频广告的提示", "今天体力恢复次数已达上限",
        "已经到达最大关", "账户或邮箱不能为空", "邮箱格式错误"};
    return keys;
}

void TableChecker::Check(const SheetMap& sheets, Report& report) {
    for (const TableSchema& schema : TableSchema::All()) {
        if (schema.loadedByGame && !Sheet(sheets, schema.typeName)) {
            report.Error(std::string(schema.typeName) + ".json", "", "",
                         "missing: the game loads this table");
        }
    }
    Capacity capacity;
    if (const TableSheet* items = Sheet(sheets, "ItemInfo")) {
        CheckUniqueIds(*items, report);
        capacity = CheckItems(*items, report);
    }
    const TableSheet* levels = Sheet(sheets, "LevelInfo");
    if (levels) CheckLevels(*levels, capacity, report);
    if (const TableSheet* chests = Sheet(sheets, "LevelBoxInfo"))
        CheckChests(*chests, "unlockLevel", levels, report);
    if (const TableSheet* chests = Sheet(sheets, "StarBoxInfo"))
        CheckChests(*chests, "unlockStar", levels, report);
    if (const TableSheet* multipliers = Sheet(sheets, "MultiStarInterval"))
        CheckMultipliers(*multipliers, report);
    if (const TableSheet* sounds = Sheet(sheets, "SoundInfo")) CheckSounds(*sounds, report);
    if (const TableSheet* languages = Sheet(sheets, "LanguageInfo"))
        CheckLanguages(*languages, report);
    if (const TableSheet* early = Sheet(sheets, "Sheet1")) CheckUniqueIds(*early, report);
}

}  // namespace ph::pipeline
