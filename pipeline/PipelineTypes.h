// Small types shared by the content pipeline: column types of the design
// tables and the problems a check finds.
#pragma once

#include <string>
#include <string_view>

namespace ph::pipeline {

// The JSON type a table column holds, as the game reads it.
enum class ColumnType {
    Int,       // a whole number in the 32-bit range
    Float,     // any number
    Text,      // a string
    TextList,  // an array of strings
};

// One column of a table type.
struct ColumnSchema {
    std::string_view name;
    ColumnType type;
    // A row without it would load with 0 or an empty text where the game needs a value.
    bool required;
};

// One finding of a check: where it is and what is wrong. A warning does not
// fail the build.
struct Problem {
    std::string sheet;   // the sheet's file name ("LevelInfo.json"), or "" for the whole content
    std::string row;     // "row 12 (id 12)", or "" for the whole sheet
    std::string column;  // the column, or ""
    std::string message;
    bool warning = false;

    // "LevelInfo.json: row 12 (id 12), column itemSequence: message", with
    // "warning: " in front of a warning.
    std::string ToString() const;
};

}  // namespace ph::pipeline
