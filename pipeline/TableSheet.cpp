#include "pipeline/TableSheet.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace ph::pipeline {

namespace {

bool IsNote(std::string_view name) {
    return name.starts_with("_");
}

bool IsWhole(const nlohmann::json& v) {
    constexpr double Min = std::numeric_limits<std::int32_t>::min();
    constexpr double Max = std::numeric_limits<std::int32_t>::max();
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(Max);
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        return i >= Min && i <= Max;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        return std::trunc(d) == d && d >= Min && d <= Max;
    }
    return false;
}

bool Fits(const nlohmann::json& v, ColumnType type) {
    switch (type) {
        case ColumnType::Int:
            return IsWhole(v);
        case ColumnType::Float:
            return v.is_number();
        case ColumnType::Text:
            return v.is_string();
        case ColumnType::TextList:
            if (!v.is_array()) return false;
            for (const auto& e : v)
                if (!e.is_string() && !e.is_null()) return false;
            return true;
    }
    return false;
}

std::string_view TypeText(ColumnType type) {
    switch (type) {
        case ColumnType::Int:
            return "a whole number (32-bit)";
        case ColumnType::Float:
            return "a number";
        case ColumnType::Text:
            return "a text";
        case ColumnType::TextList:
            return "a list of texts";
    }
    return "?";
}

std::string Found(const nlohmann::json& v) {
    if (v.is_number() || v.is_boolean()) return v.dump();
    return std::string("a ") + v.type_name();
}

}  // namespace

std::optional<TableSheet> TableSheet::Parse(std::string fileName, std::string_view text,
                                            Report& report) {
    const std::string typeName = std::filesystem::path(fileName).stem().string();
    const TableSchema* schema = TableSchema::Find(typeName);
    if (!schema) {
        report.Error(fileName, "", "",
                     "no table type is named \"" + typeName +
                         "\" (the file name must be the record type's name)");
        return std::nullopt;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        report.Error(fileName, "", "", std::string("not valid JSON: ") + e.what());
        return std::nullopt;
    }
    if (!document.is_object() || !document.contains("data") || !document["data"].is_array()) {
        report.Error(fileName, "", "", "a sheet is a JSON object with a \"data\" array of rows");
        return std::nullopt;
    }
    for (const auto& [name, value] : document.items()) {
        if (name != "data" && !IsNote(name))
            report.Error(fileName, "", "", "unknown member \"" + name + "\" beside \"data\"");
    }

    nlohmann::json rows = nlohmann::json::array();
    for (const nlohmann::json& row : document["data"]) {
        const std::string label = "row " + std::to_string(rows.size() + 1);
        nlohmann::json kept = nlohmann::json::object();
        if (!row.is_object()) {
            report.Error(fileName, label, "", "a row is a JSON object, not " + Found(row));
            rows.push_back(std::move(kept));
            continue;
        }
        for (const auto& [name, value] : row.items()) {
            if (IsNote(name)) continue;
            kept[name] = value;
        }
        rows.push_back(std::move(kept));
    }

    TableSheet sheet(std::move(fileName), *schema, std::move(rows));
    for (std::size_t i = 0; i < sheet.RowCount(); ++i) {
        const nlohmann::json& row = sheet.rows_[i];
        for (const auto& [name, value] : row.items()) {
            const ColumnSchema* column = schema->Column(name);
            if (!column) {
                report.Error(sheet.fileName_, sheet.RowLabel(i), name,
                             "unknown column (the game ignores it; misspelt?)");
            } else if (!value.is_null() && !Fits(value, column->type)) {
                report.Error(
                    sheet.fileName_, sheet.RowLabel(i), name,
                    "expected " + std::string(TypeText(column->type)) + ", found " + Found(value));
            }
        }
        for (const ColumnSchema& column : schema->columns) {
            if (column.required && !sheet.Has(i, column.name)) {
                report.Error(sheet.fileName_, sheet.RowLabel(i), std::string(column.name),
                             "missing (the game would read it as 0 or empty)");
            }
        }
    }
    return sheet;
}

std::string TableSheet::RowLabel(std::size_t row) const {
    std::string label = "row " + std::to_string(row + 1);
    const nlohmann::json* key = Value(row, schema_->keyColumn);
    if (key && (key->is_number() || key->is_string())) {
        label += " (" + std::string(schema_->keyColumn) + " " +
                 (key->is_string() ? key->get<std::string>() : key->dump()) + ")";
    }
    return label;
}

const nlohmann::json* TableSheet::Value(std::size_t row, std::string_view column) const {
    const nlohmann::json& r = rows_.at(row);
    const auto found = r.find(column);
    if (found == r.end() || found->is_null()) return nullptr;
    return &*found;
}

bool TableSheet::Has(std::size_t row, std::string_view column) const {
    return Value(row, column) != nullptr;
}

std::int32_t TableSheet::Int(std::size_t row, std::string_view column) const {
    const nlohmann::json* v = Value(row, column);
    return v && IsWhole(*v) ? static_cast<std::int32_t>(v->get<double>()) : 0;
}

double TableSheet::Float(std::size_t row, std::string_view column) const {
    const nlohmann::json* v = Value(row, column);
    return v && v->is_number() ? v->get<double>() : 0.0;
}

std::string TableSheet::Text(std::size_t row, std::string_view column) const {
    const nlohmann::json* v = Value(row, column);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

std::vector<std::string> TableSheet::TextList(std::size_t row, std::string_view column) const {
    std::vector<std::string> out;
    const nlohmann::json* v = Value(row, column);
    if (!v || !Fits(*v, ColumnType::TextList)) return out;
    for (const auto& e : *v) out.push_back(e.is_string() ? e.get<std::string>() : std::string());
    return out;
}

std::string TableSheet::ShippedText() const {
    nlohmann::json document = nlohmann::json::object();
    document["data"] = rows_;
    return document.dump();
}

}  // namespace ph::pipeline
