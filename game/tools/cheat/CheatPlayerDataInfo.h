// CheatPlayerDataInfo: the developer overlay's editor of persisted values:
// every marked value of every marked class (CheatableAttribute), under its
// display name, with an edit text that "修改" writes back through the
// value's ResetValue.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/PersistedData.h"

// One editor entry.
struct CheatableData {
    std::string displayName;
    PersistedData* data = nullptr;  // lives for the run
    std::string content;            // the edit text; the value's text at first
    std::string message;            // why the last write was refused, or ""
};

// The class-wide editor store, for the main thread.
class CheatPlayerDataInfo {
public:
    // The entries in listing order (classes in registration order, values in
    // declaration order); collected on first use.
    static std::vector<CheatableData>& cheatableDataDic();
    // The entry with this display name, or null.
    static CheatableData* Find(std::string_view displayName);

    // "修改": writes the entry's content into its value through ResetValue.
    // A text the value cannot parse leaves the value as it was; the entry's
    // message then says why and the reason is logged. True when written.
    static bool Modify(CheatableData& entry);

    // Collects the entries again, with fresh edit texts (tests).
    static void Recollect();

    // Every display name, for the font's glyphs.
    static std::string AllDisplayNames();

    // Draws the editor page (inside the overlay's window).
    static void Draw();
};
