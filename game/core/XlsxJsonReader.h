// XlsxJsonReader: turns the JSON text of a design table into records. A
// member that is missing (or null) keeps its default (0, 0.0, empty),
// members the record does not list are ignored, and a member of the wrong
// JSON type is an error naming the table, the row and the member, so a
// damaged sheet never loads as silently wrong numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/XlsxField.h"
#include "game/core/XlsxRecord.h"

// Static reader; every failure raises ph::Error with a message that starts
// with the `source` given (the table's resource and type name).
class XlsxJsonReader {
public:
    // The records of a table text {"data":[{...}, ...]}, in table order.
    template <XlsxRecord T>
    static std::vector<T> ReadTable(std::string_view text, std::string_view source);

    // One record from the JSON object `row`, the `rowNumber`-th (from 1) of its table.
    template <XlsxRecord T>
    static T ReadRow(const nlohmann::json& row, std::string_view source, std::size_t rowNumber);

private:
    // Where a value sits, for messages.
    struct Place {
        std::string_view source;
        std::size_t rowNumber;
        std::string_view member;
    };

    // The "data" array of a parsed table text.
    static nlohmann::json ParseRows(std::string_view text, std::string_view source);
    // Fails unless `row` is a JSON object.
    static void ExpectObject(const nlohmann::json& row, std::string_view source,
                             std::size_t rowNumber);

    static void ReadValue(const nlohmann::json& value, std::int32_t& out, const Place& place);
    static void ReadValue(const nlohmann::json& value, float& out, const Place& place);
    static void ReadValue(const nlohmann::json& value, std::string& out, const Place& place);
    static void ReadValue(const nlohmann::json& value, std::vector<std::string>& out,
                          const Place& place);
};

template <XlsxRecord T>
std::vector<T> XlsxJsonReader::ReadTable(std::string_view text, std::string_view source) {
    const nlohmann::json rows = ParseRows(text, source);
    std::vector<T> records;
    records.reserve(rows.size());
    std::size_t rowNumber = 0;
    for (const nlohmann::json& row : rows) records.push_back(ReadRow<T>(row, source, ++rowNumber));
    return records;
}

template <XlsxRecord T>
T XlsxJsonReader::ReadRow(const nlohmann::json& row, std::string_view source,
                          std::size_t rowNumber) {
    ExpectObject(row, source, rowNumber);
    T record;
    std::apply(
        [&](const auto&... field) {
            auto readOne = [&](const auto& f) {
                const auto found = row.find(f.name);
                if (found == row.end() || found->is_null()) return;
                ReadValue(*found, record.*(f.member), Place{source, rowNumber, f.name});
            };
            (readOne(field), ...);
        },
        T::Fields());
    return record;
}
