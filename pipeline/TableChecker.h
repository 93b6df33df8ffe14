// TableChecker: the rules the design tables must keep so that every level
// can be built and every lookup the game makes finds its row. The game does
// not check them at run time (a breach there is an error in the middle of a
// game), so the build does: enough items of each size class for every
// level's category, pinned sequences that can be placed, unique ids, level
// and chest numbers without gaps, multipliers 2 to 20, one sound per sound
// type, and the localisation keys the game shows.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pipeline/Report.h"
#include "pipeline/TableSheet.h"

namespace ph::pipeline {

// The sheets of one build, by type name.
using SheetMap = std::map<std::string, TableSheet, std::less<>>;

// Static checks over all sheets together.
class TableChecker {
public:
    // Checks `sheets`; every problem goes to `report`.
    static void Check(const SheetMap& sheets, Report& report);

    // The sound types the game plays, by id (1 to 13) and name.
    static const std::vector<std::pair<int, std::string_view>>& SoundTypes();
    // The localisation keys the game shows by itself (its tips).
    static const std::vector<std::string_view>& RequiredLanguageKeys();
};

}  // namespace ph::pipeline
