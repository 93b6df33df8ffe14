// XlsxField: one column of a design table as the program sees it: the JSON
// member name and the record member it fills. A record lists its columns in
// a static Fields() so the JSON reader can fill any record type without
// knowing it (C++ has no reflection to find them).
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The value types a table column may have: int (32-bit), float, text and a
// list of texts, as the spreadsheets export them.
template <typename V>
concept XlsxValue = std::same_as<V, std::int32_t> || std::same_as<V, float> ||
    std::same_as<V, std::string> || std::same_as<V, std::vector<std::string>>;

// Column `name` of record type R, stored in `member`.
template <typename R, XlsxValue V>
struct XlsxField {
    std::string_view name;
    V R::*member;
};
