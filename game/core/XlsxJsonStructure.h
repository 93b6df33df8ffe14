// XlsxJsonStructure: the parsed form of one design table.
#pragma once

#include <string_view>
#include <vector>

#include "game/core/XlsxJsonReader.h"
#include "game/core/XlsxRecord.h"

// A table as its JSON text has it: {"data": [record, ...]}.
template <XlsxRecord T>
struct XlsxJsonStructure {
    std::vector<T> data;

    // Reads a deciphered table text; errors raise ph::Error and start with
    // `source`, which names the table.
    static XlsxJsonStructure Parse(std::string_view text, std::string_view source) {
        return XlsxJsonStructure{XlsxJsonReader::ReadTable<T>(text, source)};
    }
};
