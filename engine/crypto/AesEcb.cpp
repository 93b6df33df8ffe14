/*
 * Enciphers and deciphers whole byte strings with AES-128-ECB through OpenSSL's EVP calls. Both
 * functions check sizes first, then run init, update and final on a context of their own, and trim
 * the output to the bytes EVP reports. No state is kept between calls.
 */
#include "engine/crypto/AesEcb.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/crypto/OpenSslError.h"

namespace ph {

namespace {

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// EVP takes lengths as int; leaving out one block keeps the padded output within int as well.
constexpr std::size_t MaxInputSize = INT_MAX - EcbBlockSize;

Failure WrongKey(std::size_t size) {
    return Failure{"AES-128-ECB key must be " + std::to_string(EcbKeySize) + " bytes, got " +
                   std::to_string(size)};
}

}  // namespace

Result<Bytes> Aes128EcbEncrypt(ByteView key, ByteView plain) {
    // EVP gets only a pointer to the key and reads 16 bytes from it, so the length has to be
    // checked before.
    if (key.size() != EcbKeySize) return WrongKey(key.size());
    if (plain.size() > MaxInputSize) {
        return Failure{"AES-128-ECB: input of " + std::to_string(plain.size()) +
                       " bytes is too long"};
    }
    Context context(EVP_CIPHER_CTX_new());
    // Rounds down to whole blocks and adds one for the padding: 20 bytes give 16 + 16 = 32, and
    // empty input gives 16, all written by the final step.
    Bytes cipher(plain.size() / EcbBlockSize * EcbBlockSize + EcbBlockSize);
    int written = 0;
    int tail = 0;
    // PKCS#7 padding is EVP's default, so Final adds the padding block.
    const bool ok =
        context &&
        EVP_EncryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr) == 1 &&
        (plain.empty() || EVP_EncryptUpdate(context.get(), cipher.data(), &written, plain.data(),
                                            static_cast<int>(plain.size())) == 1) &&
        EVP_EncryptFinal_ex(context.get(), cipher.data() + written, &tail) == 1;
    if (!ok) return Failure{detail::OpenSslError("AES-128-ECB: enciphering failed")};
    cipher.resize(static_cast<std::size_t>(written + tail));
    return cipher;
}

Result<Bytes> Aes128EcbDecrypt(ByteView key, ByteView cipher) {
    if (key.size() != EcbKeySize) return WrongKey(key.size());
    // Padding adds at least one byte, so even an empty plain text has one block of cipher text.
    if (cipher.empty() || cipher.size() % EcbBlockSize != 0 || cipher.size() > MaxInputSize) {
        return Failure{"AES-128-ECB: cipher text of " + std::to_string(cipher.size()) +
                       " bytes is not a whole, non-zero number of 16-byte blocks"};
    }
    Context context(EVP_CIPHER_CTX_new());
    Bytes plain(cipher.size());
    int written = 0;
    // Update holds back the last block, because its padding can be judged only at the end.
    // Failures up to here come from the library or its set-up, and so are reported apart from bad
    // padding.
    const bool ready =
        context &&
        EVP_DecryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr) == 1 &&
        EVP_DecryptUpdate(context.get(), plain.data(), &written, cipher.data(),
                          static_cast<int>(cipher.size())) == 1;
    if (!ready) return Failure{detail::OpenSslError("AES-128-ECB: deciphering failed")};
    int tail = 0;
    if (EVP_DecryptFinal_ex(context.get(), plain.data() + written, &tail) != 1) {
        // The earlier blocks are already deciphered in this buffer, so it is wiped before it is
        // freed.
        OPENSSL_cleanse(plain.data(), plain.size());
        detail::ClearOpenSslErrors();
        return Failure{"AES-128-ECB: padding does not check out (wrong key, or damaged data)"};
    }
    // For 32 bytes of cipher text holding 20 of plain, Update wrote 16 and Final 4.
    plain.resize(static_cast<std::size_t>(written + tail));
    return plain;
}

}  // namespace ph
