// The withdrawal window's e-mail check (StringExtensions::IsEmail), searched
// with RE2, against a plain scan of what its expression accepts: some run of
// letters, digits, "_", "." or "-", then "@", then one or more labels of
// letters, digits or "-" each followed by ".", then two letters or digits,
// anywhere in the text. Texts longer than the cap are refused. Any text must
// get the same verdict from both, quickly, and never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/util/StringExtensions.h"

namespace {

bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool IsLocal(char c) {
    return IsAlnum(c) || c == '_' || c == '.' || c == '-';
}
bool IsLabel(char c) {
    return IsAlnum(c) || c == '-';
}

// True when a domain that the expression accepts starts at `at`: labels
// closed by "." (none of them empty) and then two letters or digits.
bool DomainAt(std::string_view text, std::size_t at) {
    std::size_t i = at;
    while (true) {
        const std::size_t labelStart = i;
        while (i < text.size() && IsLabel(text[i])) ++i;
        if (i == labelStart || i >= text.size() || text[i] != '.') return false;
        ++i;  // the "." closing this label
        if (i + 1 < text.size() && IsAlnum(text[i]) && IsAlnum(text[i + 1])) return true;
    }
}

bool PlainScan(std::string_view text) {
    if (text.size() > StringExtensions::MaxEmailBytes) return false;
    for (std::size_t at = 1; at < text.size(); ++at)
        if (text[at] == '@' && IsLocal(text[at - 1]) && DomainAt(text, at + 1)) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (StringExtensions::IsEmail(text) != PlainScan(text)) __builtin_trap();
    return 0;
}
