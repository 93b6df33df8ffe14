// CheatableAttribute: the mark that lists a class and its class-wide
// persisted values in the developer overlay's editor. C++ has no attributes
// to search at run time, so the marked classes are registered here, each
// with its display name and its marked values in declaration order.
#pragma once

#include <span>
#include <string_view>

#include "game/data/ListedEntry.h"

// The mark: one display name.
struct CheatableAttribute {
    std::string_view displayName;
};

// A marked class: its mark and its marked persisted values (each with the
// display name of its own mark), in declaration order. Plain fields that
// carry the mark are not listed, as they are not persisted values.
struct CheatableClass {
    CheatableAttribute mark;
    std::span<const ListedEntry> (*properties)();
};

// The marked classes in the order the editor lists them: GameConfig
// ("游戏节奏"), then PlayerData ("玩家数据").
std::span<const CheatableClass> CheatableClasses();
