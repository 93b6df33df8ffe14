// UTF-8 and UTF-16 conversion for the places that speak UTF-16: the Android
// host's Java strings and the escapes of localised texts.
//
// Neither direction fails: a malformed or truncated UTF-8 sequence, an
// overlong form or an encoded surrogate becomes U+FFFD with one byte
// consumed; a UTF-16 surrogate without its partner becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace ph {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view units);
// Appends code point `cp` (at most U+10FFFF) encoded as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace ph
