// XlsxRecord: what a design-table record type must offer to be loaded. The
// loader asks for it at compile time, so a record that could not be read
// from its table does not build (where a run-time check would only log).
#pragma once

#include <concepts>
#include <string_view>

#include "game/core/XlsxField.h"

// A plain, copyable record with its table's simple type name ("ItemInfo"),
// its columns (a tuple of XlsxField<T, ...>) and a member-wise Clone().
template <typename T>
concept XlsxRecord = std::default_initializable<T> && std::copyable<T> &&
    requires(const T& record) {
    { T::TypeName } -> std::convertible_to<std::string_view>;
    { record.Clone() } -> std::same_as<T>;
    T::Fields();
};
