/*
 * Turns the JSON text of a design table into checked values for the reader's templates. ParseRows
 * takes the "data" array out of the document, ExpectObject then vets each row, and the ReadValue
 * overload matching a column's C++ type converts and stores one member. Every failure is a
 * ph::Error that begins with the table's source, so a bad cell can be traced back to its sheet.
 */
#include "game/core/XlsxJsonReader.h"

#include <cmath>
#include <limits>

#include "engine/core/Error.h"

namespace {

std::string Where(std::string_view source, std::size_t rowNumber) {
    return std::string(source) + ": row " + std::to_string(rowNumber);
}

// Being [[noreturn]], this can end a ReadValue whose branches found no fitting value. Numbers are
// quoted with their value because the fault may be their range; other kinds are named by type
// alone, as in "expected a number, found a string".
[[noreturn]] void WrongType(const nlohmann::json& value, std::string_view expected,
                            std::string_view source, std::size_t rowNumber,
                            std::string_view member) {
    throw ph::Error(
        Where(source, rowNumber) + ", member '" + std::string(member) + "': expected " +
        std::string(expected) + ", found " +
        (value.is_number() ? "the number " + value.dump() : std::string("a ") + value.type_name()));
}

}  // namespace

nlohmann::json XlsxJsonReader::ParseRows(std::string_view text, std::string_view source) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // parse_error, and out_of_range for a number too large for a double.
        throw ph::Error(std::string(source) + ": not valid JSON (" + e.what() + ")");
    }
    // Without its "data" array the text is not a table at all; loading it as
    // an empty one would hide a broken export.
    const auto data = document.is_object() ? document.find("data") : document.end();
    // The is_object test comes first, so data is only dereferenced when it points at a real
    // member.
    if (!document.is_object() || data == document.end() || !data->is_array())
        throw ph::Error(std::string(source) +
                        ": not a table (a JSON object with a \"data\" array)");
    // The array is moved out of the local document, which spares a deep copy of the whole table.
    return std::move(*data);
}

void XlsxJsonReader::ExpectObject(const nlohmann::json& row, std::string_view source,
                                  std::size_t rowNumber) {
    if (!row.is_object()) {
        throw ph::Error(
            Where(source, rowNumber) + ": expected a JSON object, found " +
            (row.is_number() ? "the number " + row.dump() : std::string("a ") + row.type_name()));
    }
}

void XlsxJsonReader::ReadValue(const nlohmann::json& value, std::int32_t& out, const Place& place) {
    constexpr auto Min = std::numeric_limits<std::int32_t>::min();
    constexpr auto Max = std::numeric_limits<std::int32_t>::max();
    // Unsigned must be tested first, because is_number_integer is also true for unsigned values. A
    // value such as 3000000000 fits 64 bits but not the column, so it falls through to WrongType.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(Max)) {
            out = static_cast<std::int32_t>(v);
            return;
        }
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= Min && v <= Max) {
            out = static_cast<std::int32_t>(v);
            return;
        }
    } else if (value.is_number_float()) {
        // Spreadsheet exports write some whole numbers as 3.0; those are fine.
        const double v = value.get<double>();
        // 2.5 truncates to 2 and is refused rather than rounded. The range is tested before the
        // cast, since converting an out-of-range double to an integer is undefined.
        if (std::trunc(v) == v && v >= Min && v <= Max) {
            out = static_cast<std::int32_t>(v);
            return;
        }
    }
    WrongType(value, "a whole number from -2147483648 to 2147483647", place.source, place.rowNumber,
              place.member);
}

void XlsxJsonReader::ReadValue(const nlohmann::json& value, float& out, const Place& place) {
    // Whole numbers are accepted too, so a cell holding 3 fills a float column.
    if (!value.is_number())
        WrongType(value, "a number", place.source, place.rowNumber, place.member);
    out = value.get<float>();
}

void XlsxJsonReader::ReadValue(const nlohmann::json& value, std::string& out, const Place& place) {
    if (!value.is_string()) WrongType(value, "a text", place.source, place.rowNumber, place.member);
    out = value.get<std::string>();
}

void XlsxJsonReader::ReadValue(const nlohmann::json& value, std::vector<std::string>& out,
                               const Place& place) {
    if (!value.is_array()) {
        WrongType(value, "a list of texts", place.source, place.rowNumber, place.member);
    }
    // The list replaces whatever the record's default put there.
    out.clear();
    out.reserve(value.size());
    std::size_t index = 0;
    for (const nlohmann::json& element : value) {
        // Counted from 1 and before the null test, so blanks count: in ["a", null, 5] the fault is
        // reported at element 3.
        ++index;
        // A blank spreadsheet cell exports as null; it means an empty text.
        if (element.is_null()) {
            out.emplace_back();
            continue;
        }
        if (!element.is_string()) {
            WrongType(element, "a text", place.source, place.rowNumber,
                      std::string(place.member) + " element " + std::to_string(index));
        }
        out.push_back(element.get<std::string>());
    }
}
