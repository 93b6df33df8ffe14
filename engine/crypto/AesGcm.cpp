/*
 * Seals and opens messages with AES-256-GCM, either as cipher text and tag or as an envelope that
 * carries its nonce in front. The helpers in the unnamed namespace do the work on a context that
 * is already keyed. AesGcm keeps two such contexts and reuses them, while the free functions key
 * one through WithOneContext and drop it after a single message. Both routes end in the same
 * SealWith and OpenWith, so checks and byte layout are the same. Failures travel back as Result
 * values.
 */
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
constexpr std::size_t MaxMessageSize = INT_MAX - GcmNonceSize - GcmTagSize;

// An EVP context is keyed either for enciphering or for deciphering, so the direction is fixed
// when the key is set.
enum class Direction { Seal, Open };

Failure WrongKey(std::size_t size) {
    return Failure{"AES-256-GCM key must be " + std::to_string(GcmKeySize) + " bytes, got " +
                   std::to_string(size)};
}

Failure WrongNonce(std::size_t size) {
    return Failure{"AES-256-GCM nonce must be " + std::to_string(GcmNonceSize) + " bytes, got " +
                   std::to_string(size)};
}

Failure TooLong(std::size_t size) {
    return Failure{"AES-256-GCM: message of " + std::to_string(size) + " bytes is too long"};
}

// A context with the key schedule worked out; each message then sets only its nonce.
EVP_CIPHER_CTX* NewKeyedContext(ByteView key, Direction direction) {
    // The caller must have checked that the key has 32 bytes, since EVP is given no length. On
    // success the caller owns the context; null stands for a failed allocation as well as a failed
    // key set-up.
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (context == nullptr) return nullptr;
    const int keyed =
        direction == Direction::Seal
            ? EVP_EncryptInit_ex(context, EVP_aes_256_gcm(), nullptr, key.data(), nullptr)
            : EVP_DecryptInit_ex(context, EVP_aes_256_gcm(), nullptr, key.data(), nullptr);
    if (keyed != 1) {
        // No owner has taken the raw pointer yet, so it is released here.
        EVP_CIPHER_CTX_free(context);
        return nullptr;
    }
    return context;
}

// Writes cipher text || tag for `plain` to `out`, which has room for plain size + 16.
Result<void> SealWith(EVP_CIPHER_CTX* context, ByteView nonce, ByteView plain, ByteView associated,
                      std::uint8_t* out) {
    // EVP also reads the nonce through a bare pointer, expecting GCM's default of 12 bytes.
    if (nonce.size() != GcmNonceSize) return WrongNonce(nonce.size());
    if (plain.size() > MaxMessageSize || associated.size() > MaxMessageSize) {
        return TooLong(plain.size());
    }
    int written = 0;
    // Null cipher and key leave the key schedule as it is; setting the nonce starts a new message,
    // whatever state the previous one left behind.
    bool ok = EVP_EncryptInit_ex(context, nullptr, nullptr, nullptr, nonce.data()) == 1;
    // A null output pointer marks these bytes as associated data: they count towards the tag but
    // produce no output. They must go in before any of the message itself.
    if (ok && !associated.empty()) {
        ok = EVP_EncryptUpdate(context, nullptr, &written, associated.data(),
                               static_cast<int>(associated.size())) == 1;
    }
    // Kept apart from `written`, which may hold the associated data's length by now and would push
    // Final's output to the wrong place.
    int cipherSize = 0;
    if (ok && !plain.empty()) {
        ok = EVP_EncryptUpdate(context, out, &cipherSize, plain.data(),
                               static_cast<int>(plain.size())) == 1;
    }
    // GCM has no padding, so Final adds no bytes; it completes the tag, which can be fetched only
    // after it.
    if (ok) ok = EVP_EncryptFinal_ex(context, out + cipherSize, &written) == 1;
    if (ok) {
        // The cipher text is as long as the plain text, so for 5 bytes of plain text the tag fills
        // out[5] to out[20].
        ok = EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, static_cast<int>(GcmTagSize),
                                 out + plain.size()) == 1;
    }
    if (!ok) return Failure{detail::OpenSslError("AES-256-GCM: sealing failed")};
    return {};
}

Result<Bytes> SealWith(EVP_CIPHER_CTX* context, ByteView nonce, ByteView plain,
                       ByteView associated) {
    // Tested before the buffer is allocated, so that an oversized message does not first claim its
    // memory. The inner SealWith tests again because the envelope path calls it directly.
    if (plain.size() > MaxMessageSize) return TooLong(plain.size());
    Bytes sealed(plain.size() + GcmTagSize);
    if (auto done = SealWith(context, nonce, plain, associated, sealed.data()); !done) {
        return Failure{done.Error()};
    }
    return sealed;
}

Result<Bytes> SealEnvelopeWith(EVP_CIPHER_CTX* context, ByteView plain, ByteView associated) {
    if (plain.size() > MaxMessageSize) return TooLong(plain.size());
    // The envelope is built in place: 5 bytes of plain text make 12 + 5 + 16 = 33 bytes. The nonce
    // is drawn into the front of the buffer and read from there while sealing writes behind it.
    Bytes envelope(GcmNonceSize + plain.size() + GcmTagSize);
    const std::span<std::uint8_t> nonce(envelope.data(), GcmNonceSize);
    // A failed draw ends the call before anything is sealed, so a nonce that was not filled never
    // gets used.
    if (auto drawn = RandomFill(nonce); !drawn) return Failure{drawn.Error()};
    if (auto done = SealWith(context, nonce, plain, associated, envelope.data() + GcmNonceSize);
        !done) {
        return Failure{done.Error()};
    }
    return envelope;
}

Result<Bytes> OpenWith(EVP_CIPHER_CTX* context, ByteView nonce, ByteView sealed,
                       ByteView associated) {
    if (nonce.size() != GcmNonceSize) return WrongNonce(nonce.size());
    // Without this test the subtraction that gives cipherSize would wrap around. Exactly 16 bytes
    // is valid and stands for an empty message.
    if (sealed.size() < GcmTagSize) {
        return Failure{"AES-256-GCM: sealed message of " + std::to_string(sealed.size()) +
                       " bytes is shorter than its " + std::to_string(GcmTagSize) + "-byte tag"};
    }
    // The limit includes the tag, so the cipher text alone still fits the int that EVP takes.
    if (sealed.size() > MaxMessageSize + GcmTagSize || associated.size() > MaxMessageSize) {
        return TooLong(sealed.size());
    }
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
    // Update writes plain text before the tag has been compared, so what is in `plain` is
    // provisional until Final succeeds.
    if (ok && cipherSize > 0) {
        ok = EVP_DecryptUpdate(context, plain.data(), &plainSize, sealed.data(),
                               static_cast<int>(cipherSize)) == 1;
    }
    if (ok) {
        // The expected tag has to be in the context before Final, which compares it with the
        // computed one.
        ok = EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, static_cast<int>(GcmTagSize),
                                 tag.data()) == 1;
    }
    // Failures so far are errors of the library calls; a message that does not match its tag shows
    // up only in Final below.
    if (!ok) return Failure{detail::OpenSslError("AES-256-GCM: opening failed")};
    if (EVP_DecryptFinal_ex(context, plain.data() + plainSize, &written) != 1) {
        // Unauthenticated plain text must not leave here, not even in freed memory.
        OPENSSL_cleanse(plain.data(), plain.size());
        detail::ClearOpenSslErrors();
        return Failure{
            "AES-256-GCM: message failed authentication (wrong key or nonce, or it was changed)"};
    }
    return plain;
}

Result<Bytes> OpenEnvelopeWith(EVP_CIPHER_CTX* context, ByteView envelope, ByteView associated) {
    // Must come before the split, because first() and subspan() require the envelope to reach that
    // far. The smallest envelope, 12 + 16 = 28 bytes, holds an empty message.
    if (envelope.size() < GcmNonceSize + GcmTagSize) {
        return Failure{"AES-256-GCM: envelope of " + std::to_string(envelope.size()) +
                       " bytes is shorter than nonce and tag (" +
                       std::to_string(GcmNonceSize + GcmTagSize) + " bytes)"};
    }
    // What follows the nonce is cipher text and tag, the very layout OpenWith takes.
    return OpenWith(context, envelope.first(GcmNonceSize), envelope.subspan(GcmNonceSize),
                    associated);
}

// The one-shot calls need one context, keyed one way, for one message.
template <typename Work>
auto WithOneContext(ByteView key, Direction direction, Work work) -> decltype(work(nullptr)) {
    // The return type comes from decltype(work(nullptr)), which is never run, so `work` is called
    // only with a keyed context.
    if (key.size() != GcmKeySize) return WrongKey(key.size());
    EVP_CIPHER_CTX* context = NewKeyedContext(key, direction);
    if (context == nullptr) {
        return Failure{detail::OpenSslError("AES-256-GCM: cannot set up the key")};
    }
    // The result owns its bytes, so the context can be freed before it is returned. `work` must
    // not keep the pointer.
    auto result = work(context);
    EVP_CIPHER_CTX_free(context);
    return result;
}

}  // namespace

void AesGcm::ContextDeleter::operator()(evp_cipher_ctx_st* context) const {
    // Frees and wipes the key schedule held in the context.
    EVP_CIPHER_CTX_free(context);
}

// Checks nothing itself; Create calls it only once both contexts are keyed.
AesGcm::AesGcm(Context sealer, Context opener)
    : sealer_(std::move(sealer)), opener_(std::move(opener)) {}

Result<AesGcm> AesGcm::Create(ByteView key) {
    if (key.size() != GcmKeySize) return WrongKey(key.size());
    Context sealer(NewKeyedContext(key, Direction::Seal));
    Context opener(NewKeyedContext(key, Direction::Open));
    // If just one of the two was made, its owner frees it on this return.
    if (!sealer || !opener) {
        return Failure{detail::OpenSslError("AES-256-GCM: cannot set up the key")};
    }
    return AesGcm(std::move(sealer), std::move(opener));
}

Result<Bytes> AesGcm::Seal(ByteView nonce, ByteView plain, ByteView associated) {
    // Moving an object away leaves its context pointers null, and every member function needs one
    // of them.
    assert(sealer_ && "AesGcm used after being moved from");
    return SealWith(sealer_.get(), nonce, plain, associated);
}

Result<Bytes> AesGcm::Open(ByteView nonce, ByteView sealed, ByteView associated) {
    assert(opener_ && "AesGcm used after being moved from");
    return OpenWith(opener_.get(), nonce, sealed, associated);
}

Result<Bytes> AesGcm::SealEnvelope(ByteView plain, ByteView associated) {
    assert(sealer_ && "AesGcm used after being moved from");
    return SealEnvelopeWith(sealer_.get(), plain, associated);
}

Result<Bytes> AesGcm::OpenEnvelope(ByteView envelope, ByteView associated) {
    assert(opener_ && "AesGcm used after being moved from");
    return OpenEnvelopeWith(opener_.get(), envelope, associated);
}

Result<Bytes> AesGcmSeal(ByteView key, ByteView nonce, ByteView plain, ByteView associated) {
    // Capturing by reference works because WithOneContext runs the lambda before it returns, while
    // the arguments are still alive.
    return WithOneContext(key, Direction::Seal, [&](EVP_CIPHER_CTX* context) {
        return SealWith(context, nonce, plain, associated);
    });
}

Result<Bytes> AesGcmOpen(ByteView key, ByteView nonce, ByteView sealed, ByteView associated) {
    return WithOneContext(key, Direction::Open, [&](EVP_CIPHER_CTX* context) {
        return OpenWith(context, nonce, sealed, associated);
    });
}

Result<Bytes> AesGcmSealEnvelope(ByteView key, ByteView plain, ByteView associated) {
    return WithOneContext(key, Direction::Seal, [&](EVP_CIPHER_CTX* context) {
        return SealEnvelopeWith(context, plain, associated);
    });
}

Result<Bytes> AesGcmOpenEnvelope(ByteView key, ByteView envelope, ByteView associated) {
    // The key's length is tested before the envelope's, so when both are wrong the failure names
    // the key.
    return WithOneContext(key, Direction::Open, [&](EVP_CIPHER_CTX* context) {
        return OpenEnvelopeWith(context, envelope, associated);
    });
}

}  // namespace ph
