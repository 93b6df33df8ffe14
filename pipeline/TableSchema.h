// TableSchema: the design table types the game loads, with their columns as
// the game's records declare them. The pipeline cannot include game code, so
// the columns are listed again here; a sheet that does not match them fails
// the build instead of loading wrong in the game.
#pragma once

#include <string_view>
#include <vector>

#include "pipeline/PipelineTypes.h"

namespace ph::pipeline {

// One table type: its name, the column that identifies a row, its columns.
class TableSchema {
public:
    std::string_view typeName;
    // "id" for every table except the language table ("Key").
    std::string_view keyColumn;
    // False for types the game knows but never loads (Sheet1).
    bool loadedByGame;
    std::vector<ColumnSchema> columns;

    // The column named `name`, or null.
    const ColumnSchema* Column(std::string_view name) const;

    // Every table type, the loaded ones first in the game's load order.
    static const std::vector<TableSchema>& All();
    // The type named `typeName`, or null.
    static const TableSchema* Find(std::string_view typeName);
};

}  // namespace ph::pipeline
