/*
 * Keeps the marked classes in a function-local static table, so the returned span stays valid
 * after the call.
 */
#include "game/tools/cheat/CheatableAttribute.h"

#include <array>

#include "game/data/GameConfig.h"
#include "game/data/PlayerData.h"

std::span<const CheatableClass> CheatableClasses() {
    static const std::array<CheatableClass, 2> classes{{
        {{GameConfig::DisplayName}, &GameConfig::Listed},
        {{PlayerData::DisplayName}, &PlayerData::Listed},
    }};
    return classes;
}
