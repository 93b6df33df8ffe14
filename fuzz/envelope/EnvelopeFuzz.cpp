// The body envelope as the game opens it: Base64 of nonce, AES-256-GCM cipher
// text and tag. Any text must open to its plain text, to "" (refused) or to
// nothing (empty), never crash. Input that starts with "=" is a plain text to
// seal instead: it must open back to itself, and with any one byte of the
// envelope changed it must be refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/crypto/Base64.h"
#include "game/net/HttpUtils.h"

namespace {

// A key for the seeds only; the game's key comes from its settings.
constexpr const char* FuzzServerKey =
    "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    HttpUtils::SetKey(FuzzServerKey);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!input.empty() && input.front() == '=') {
        const std::string_view plain = input.substr(1);
        const std::string sealed = HttpUtils::Encrypt(plain);
        if (sealed.empty()) __builtin_trap();
        const auto opened = HttpUtils::Decrypt(sealed);
        if (!opened || *opened != plain) __builtin_trap();
        auto bytes = ph::Base64Decode(sealed);
        if (!bytes || bytes->empty()) __builtin_trap();
        // Which byte to change and how comes from the plain text's length.
        const std::size_t at = plain.size() % bytes->size();
        (*bytes)[at] ^= static_cast<std::uint8_t>(1u << (plain.size() % 8));
        const auto tampered = HttpUtils::Decrypt(ph::Base64Encode(*bytes));
        if (!tampered || !tampered->empty()) __builtin_trap();
        return 0;
    }
    const auto opened = HttpUtils::Decrypt(input);
    if (input.empty() != !opened.has_value()) __builtin_trap();
    return 0;
}
