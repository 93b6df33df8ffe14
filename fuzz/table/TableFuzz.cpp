// The design tables as the loader reads them: a resource's text is deciphered
// with the table key and parsed as {"data":[...]} into each record type. Any
// text must end in records or in a ph::Error, never in a crash or in another
// exception escaping the loader. Input that starts with "{" is taken as an
// already deciphered table, so the parser is reached without the cipher.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Error.h"
#include "engine/crypto/TextCipher.h"
#include "game/core/ItemInfo.h"
#include "game/core/LanguageInfo.h"
#include "game/core/LevelInfo.h"
#include "game/core/XlsxJsonStructure.h"

namespace {

// The key the seeds are enciphered with; any 16 characters would do.
constexpr std::string_view FuzzTableKey = "pairheap-fuzzkey";

template <typename T>
void ParseAs(std::string_view text) {
    try {
        const auto table = XlsxJsonStructure<T>::Parse(text, "fuzz table");
        for (const T& record : table.data) (void)record.Clone();
    } catch (const ph::Error&) {
        // A refused table is the expected answer to bad input.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string text;
    if (!input.empty() && input.front() == '{') {
        text = std::string(input);
    } else {
        static const ph::TextCipher cipher(FuzzTableKey);
        auto plain = cipher.Decrypt(input);
        if (!plain) return 0;
        // What was enciphered must come back out unchanged.
        if (!plain->empty()) {
            const auto again = cipher.Encrypt(*plain);
            if (!again) __builtin_trap();
            const auto back = cipher.Decrypt(*again);
            if (!back || *back != *plain) __builtin_trap();
        }
        text = std::move(*plain);
    }
    // The reader is one template for every table; these three cover its
    // value types (whole numbers, decimals, texts, lists of texts).
    ParseAs<XlsxInfo::ItemInfo>(text);
    ParseAs<XlsxInfo::LevelInfo>(text);
    ParseAs<XlsxInfo::LanguageInfo>(text);
    return 0;
}
