#pragma once

#include <memory>

#include "engine/core/Result.h"
#include "engine/crypto/CryptoTypes.h"

// OpenSSL's context type, declared here so that including this header does not
// pull OpenSSL into every file that seals a message.
struct evp_cipher_ctx_st;

namespace ph {

// AES-256-GCM under one key, with a 12-byte nonce and a 16-byte tag.
//
// The key schedule is worked out once, when the object is made, and the
// cipher contexts are reused for every message, so sealing many request
// bodies under the server key costs little more than the cipher itself.
// The game's body envelope is nonce || cipher text || tag in one byte string
// (then Base64): SealEnvelope and OpenEnvelope make and read exactly that.
//
// An object is used from one thread at a time. Never seal two messages under
// the same key with the same nonce; SealEnvelope draws a fresh one each time.
class AesGcm {
public:
    // Makes a cipher for a 32-byte `key`; any other length is a failure. The
    // key is copied into the cipher context and wiped when the object dies.
    static Result<AesGcm> Create(ByteView key);

    // Moves only: the object owns its contexts, and with them the key.
    AesGcm(AesGcm&&) noexcept = default;
    AesGcm& operator=(AesGcm&&) noexcept = default;
    ~AesGcm() = default;

    // Enciphers `plain` under the 12-byte `nonce`, authenticating `associated`
    // too; returns cipher text || tag (plain size + 16 bytes).
    Result<Bytes> Seal(ByteView nonce, ByteView plain, ByteView associated = {});

    // Checks and deciphers cipher text || tag made by Seal with the same nonce
    // and associated data. A wrong key, nonce, tag or associated data, or a
    // changed or short input, is a failure and no plain text is released.
    Result<Bytes> Open(ByteView nonce, ByteView sealed, ByteView associated = {});

    // Seals `plain` under a fresh random nonce; returns nonce || cipher text || tag.
    Result<Bytes> SealEnvelope(ByteView plain, ByteView associated = {});

    // Opens nonce || cipher text || tag as made by SealEnvelope; same failures as Open.
    Result<Bytes> OpenEnvelope(ByteView envelope, ByteView associated = {});

private:
    struct ContextDeleter {
        void operator()(evp_cipher_ctx_st* context) const;
    };
    using Context = std::unique_ptr<evp_cipher_ctx_st, ContextDeleter>;

    AesGcm(Context sealer, Context opener);

    Context sealer_;
    Context opener_;
};

// One-shot Seal under `key` (32 bytes); prefer an AesGcm object for many messages.
Result<Bytes> AesGcmSeal(ByteView key, ByteView nonce, ByteView plain, ByteView associated = {});

// One-shot Open under `key` (32 bytes); prefer an AesGcm object for many messages.
Result<Bytes> AesGcmOpen(ByteView key, ByteView nonce, ByteView sealed, ByteView associated = {});

// One-shot SealEnvelope under `key` (32 bytes): nonce || cipher text || tag.
Result<Bytes> AesGcmSealEnvelope(ByteView key, ByteView plain, ByteView associated = {});

// One-shot OpenEnvelope under `key` (32 bytes).
Result<Bytes> AesGcmOpenEnvelope(ByteView key, ByteView envelope, ByteView associated = {});

}  // namespace ph
