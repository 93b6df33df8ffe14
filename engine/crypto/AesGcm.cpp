#include "engine/crypto/AesGcm.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <cassert>
#include <climits>
#include <cstring>
#include <string>
#include <utility>

#include "engine/crypto/OpenSslError.h"
#include "engine/crypto/RandomBytes.h"

namespace ph {

namespace {

// EVP lengths are ints; a request body is never near this, but a caller's
// mistake must not wrap around into a short write.
constexpr std::size_t MaxMessageSize = INT_MAX - GcmTagSize;

Failure WrongNonce(std::size_t size) {
    return Failure{"AES-256-GCM nonce must be " + std::to_string(GcmNonceSize) + " bytes, got " +
                   std::to_string(size)};
}

Failure TooLong(std::size_t size) {
    return Failure{"AES-256-GCM message of " + std::to_string(size) + " bytes is too long"};
}

}  // namespace

void AesGcm::ContextDeleter::operator()(evp_cipher_ctx_st* context) const {
    // Frees and wipes the key schedule held in the context.
    EVP_CIPHER_CTX_free(context);
}

AesGcm::AesGcm(Context sealer, Context opener)
    : sealer_(std::move(sealer)), opener_(std::move(opener)) {}

Outcome<AesGcm> AesGcm::Create(ByteView key) {
    if (key.size() != GcmKeySize) {
        return Failure{"AES-256-GCM key must be " + std::to_string(GcmKeySize) + " bytes, got " +
                       std::to_string(key.size())};
    }
    Context sealer(EVP_CIPHER_CTX_new());
    Context opener(EVP_CIPHER_CTX_new());
    if (!sealer || !opener) return Failure{detail::OpenSslError("AES-256-GCM: out of memory")};
    if (EVP_EncryptInit_ex(sealer.get(), EVP_aes_256_gcm(), nullptr, key.data(), nullptr) != 1 ||
        EVP_DecryptInit_ex(opener.get(), EVP_aes_256_gcm(), nullptr, key.data(), nullptr) != 1) {
        return Failure{detail::OpenSslError("AES-256-GCM: cannot set the key")};
    }
    return AesGcm(std::move(sealer), std::move(opener));
}

Outcome<void> AesGcm::SealTo(ByteView nonce, ByteView plain, ByteView associated,
                             std::uint8_t* out) {
    assert(sealer_ && "AesGcm used after being moved from");
    EVP_CIPHER_CTX* context = sealer_.get();
    int written = 0;
    // Only the nonce changes per message; the key schedule set up in Create stays.
    bool ok = EVP_EncryptInit_ex(context, nullptr, nullptr, nullptr, nonce.data()) == 1;
    if (ok && !associated.empty()) {
        ok = EVP_EncryptUpdate(context, nullptr, &written, associated.data(),
                               static_cast<int>(associated.size())) == 1;
    }
    int cipherSize = 0;
    if (ok && !plain.empty()) {
        ok = EVP_EncryptUpdate(context, out, &cipherSize, plain.data(),
                               static_cast<int>(plain.size())) == 1;
    }
    if (ok) ok = EVP_EncryptFinal_ex(context, out + cipherSize, &written) == 1;
    if (ok) {
        ok = EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, static_cast<int>(GcmTagSize),
                                 out + plain.size()) == 1;
    }
    if (!ok) return Failure{detail::OpenSslError("AES-256-GCM: sealing failed")};
    return {};
}

Outcome<Bytes> AesGcm::Seal(ByteView nonce, ByteView plain, ByteView associated) {
    if (nonce.size() != GcmNonceSize) return WrongNonce(nonce.size());
    if (plain.size() > MaxMessageSize || associated.size() > MaxMessageSize) {
        return TooLong(plain.size());
    }
    Bytes sealed(plain.size() + GcmTagSize);
    if (auto done = SealTo(nonce, plain, associated, sealed.data()); !done) {
        return Failure{done.Error()};
    }
    return sealed;
}

Outcome<Bytes> AesGcm::SealEnvelope(ByteView plain, ByteView associated) {
    if (plain.size() > MaxMessageSize - GcmNonceSize || associated.size() > MaxMessageSize) {
        return TooLong(plain.size());
    }
    Bytes envelope(GcmNonceSize + plain.size() + GcmTagSize);
    const std::span<std::uint8_t> nonce(envelope.data(), GcmNonceSize);
    if (auto drawn = RandomFill(nonce); !drawn) return Failure{drawn.Error()};
    if (auto done = SealTo(nonce, plain, associated, envelope.data() + GcmNonceSize); !done) {
        return Failure{done.Error()};
    }
    return envelope;
}

Outcome<Bytes> AesGcm::Open(ByteView nonce, ByteView sealed, ByteView associated) {
    assert(opener_ && "AesGcm used after being moved from");
    if (nonce.size() != GcmNonceSize) return WrongNonce(nonce.size());
    if (sealed.size() < GcmTagSize) {
        return Failure{"AES-256-GCM: sealed message of " + std::to_string(sealed.size()) +
                       " bytes is shorter than its " + std::to_string(GcmTagSize) + "-byte tag"};
    }
    if (sealed.size() > MaxMessageSize + GcmTagSize || associated.size() > MaxMessageSize) {
        return TooLong(sealed.size());
    }
    EVP_CIPHER_CTX* context = opener_.get();
    const std::size_t cipherSize = sealed.size() - GcmTagSize;
    // The tag control takes a non-const pointer, so hand it a copy.
    std::array<std::uint8_t, GcmTagSize> tag{};
    std::memcpy(tag.data(), sealed.data() + cipherSize, GcmTagSize);

    Bytes plain(cipherSize);
    int written = 0;
    bool ok = EVP_DecryptInit_ex(context, nullptr, nullptr, nullptr, nonce.data()) == 1;
    if (ok && !associated.empty()) {
        ok = EVP_DecryptUpdate(context, nullptr, &written, associated.data(),
                               static_cast<int>(associated.size())) == 1;
    }
    int plainSize = 0;
    if (ok && cipherSize > 0) {
        ok = EVP_DecryptUpdate(context, plain.data(), &plainSize, sealed.data(),
                               static_cast<int>(cipherSize)) == 1;
    }
    if (ok) {
        ok = EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, static_cast<int>(GcmTagSize),
                                 tag.data()) == 1;
    }
    if (!ok) return Failure{detail::OpenSslError("AES-256-GCM: opening failed")};
    if (EVP_DecryptFinal_ex(context, plain.data() + plainSize, &written) != 1) {
        // Unauthenticated plain text must not leave this function, not even in freed memory.
        OPENSSL_cleanse(plain.data(), plain.size());
        detail::ClearOpenSslErrors();
        return Failure{
            "AES-256-GCM: message failed authentication (wrong key or nonce, or it was changed)"};
    }
    return plain;
}

Outcome<Bytes> AesGcm::OpenEnvelope(ByteView envelope, ByteView associated) {
    if (envelope.size() < GcmNonceSize + GcmTagSize) {
        return Failure{"AES-256-GCM: envelope of " + std::to_string(envelope.size()) +
                       " bytes is shorter than nonce and tag (" +
                       std::to_string(GcmNonceSize + GcmTagSize) + " bytes)"};
    }
    return Open(envelope.first(GcmNonceSize), envelope.subspan(GcmNonceSize), associated);
}

Outcome<Bytes> AesGcmSeal(ByteView key, ByteView nonce, ByteView plain, ByteView associated) {
    auto cipher = AesGcm::Create(key);
    if (!cipher) return Failure{cipher.Error()};
    return cipher->Seal(nonce, plain, associated);
}

Outcome<Bytes> AesGcmOpen(ByteView key, ByteView nonce, ByteView sealed, ByteView associated) {
    auto cipher = AesGcm::Create(key);
    if (!cipher) return Failure{cipher.Error()};
    return cipher->Open(nonce, sealed, associated);
}

Outcome<Bytes> AesGcmSealEnvelope(ByteView key, ByteView plain, ByteView associated) {
    auto cipher = AesGcm::Create(key);
    if (!cipher) return Failure{cipher.Error()};
    return cipher->SealEnvelope(plain, associated);
}

Outcome<Bytes> AesGcmOpenEnvelope(ByteView key, ByteView envelope, ByteView associated) {
    auto cipher = AesGcm::Create(key);
    if (!cipher) return Failure{cipher.Error()};
    return cipher->OpenEnvelope(envelope, associated);
}

}  // namespace ph
