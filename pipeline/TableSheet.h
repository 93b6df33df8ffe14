// TableSheet: one design sheet as a designer edits it, content/tables/<Type>.json:
// {"data": [row, ...]}, each row an object of the type's columns. Members
// whose name starts with "_" are the designer's notes: allowed anywhere,
// never shipped. Reading checks the shape and the column types; the rules
// between rows and tables are TableChecker's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "pipeline/Report.h"
#include "pipeline/TableSchema.h"

namespace ph::pipeline {

// A parsed sheet. The typed getters give the game's reading: a missing,
// null or mistyped value reads as 0 or empty (mistyped ones are reported
// when the sheet is read).
class TableSheet {
public:
    // Reads the sheet `fileName` ("LevelInfo.json", whose stem names the
    // type) from `text`. Every problem goes to `report`; null when nothing of
    // it can be used (unknown type, not JSON, no "data" array).
    static std::optional<TableSheet> Parse(std::string fileName, std::string_view text,
                                           Report& report);

    const std::string& FileName() const { return fileName_; }
    const TableSchema& Schema() const { return *schema_; }
    std::size_t RowCount() const { return rows_.size(); }

    // "row 3 (id 7)" or "row 2 (Key 金钱不够的提示)": counted from 1, with the
    // row's key when it has one.
    std::string RowLabel(std::size_t row) const;

    // True when the row has the column with a value (not null).
    bool Has(std::size_t row, std::string_view column) const;
    std::int32_t Int(std::size_t row, std::string_view column) const;
    double Float(std::size_t row, std::string_view column) const;
    std::string Text(std::size_t row, std::string_view column) const;
    std::vector<std::string> TextList(std::size_t row, std::string_view column) const;

    // What ships: {"data":[...]} in compact JSON, notes left out.
    std::string ShippedText() const;

private:
    TableSheet(std::string fileName, const TableSchema& schema, nlohmann::json rows)
        : fileName_(std::move(fileName)), schema_(&schema), rows_(std::move(rows)) {}

    const nlohmann::json* Value(std::size_t row, std::string_view column) const;

    std::string fileName_;
    const TableSchema* schema_;
    nlohmann::json rows_;  // an array of objects, notes removed
};

}  // namespace ph::pipeline
