/*
 * Fills numbered placeholders in one left-to-right pass and writes floating values in their
 * shortest form. The header's Format turns its arguments into texts first, then Compose copies the
 * format and inserts those texts by index. An inserted text is not scanned again, so braces inside
 * an argument stay as they are.
 */
#include "game/util/CompositeFormat.h"

std::string CompositeFormat::FloatingText(double value, bool single) {
    char buffer[64];
    // The shortest form of a float is judged as a float, or 0.1f would come
    // out as 0.10000000149011612.
    const auto result =
        single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
               : std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the end of the text comes from result.ptr.
    return std::string(buffer, result.ptr);
}

std::string CompositeFormat::Compose(std::string_view format, const std::string* args,
                                     std::size_t count) {
    std::string out;
    out.reserve(format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '}') {
            out += '}';
            i += (i + 1 < format.size() && format[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        // The pair is consumed at once, so "{{0}}" comes out as "{0}" and never reaches the
        // placeholder lookup.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const std::size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        const std::string_view inside = format.substr(i + 1, close - i - 1);
        if (inside.find('{') != std::string_view::npos) {
            // "{x{0}": the first brace never opened a placeholder.
            out += '{';
            ++i;
            continue;
        }
        std::size_t index = 0;
        const auto parsed = std::from_chars(inside.data(), inside.data() + inside.size(), index);
        // The index must fill the whole inside: "{0,5}" stops at the comma and "{}" has no digits,
        // so both are copied with their braces.
        const bool whole = !inside.empty() && parsed.ec == std::errc() &&
                           parsed.ptr == inside.data() + inside.size();
        if (whole && index < count)
            out += args[index];
        else
            out.append(format.substr(i, close - i + 1));
        i = close + 1;
    }
    return out;
}
