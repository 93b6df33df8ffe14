// ListedEntry: one persisted value that the debug overlay shows and lets a
// developer edit.
#pragma once

#include <string_view>

#include "game/data/PersistedData.h"

// A display name and the handle behind it. The holders (PlayerData,
// GameConfig) list theirs in declaration order; the handle lives for the run.
struct ListedEntry {
    std::string_view displayName;
    PersistedData* data = nullptr;
};
