#pragma once

#include "engine/crypto/CryptoTypes.h"
#include "engine/crypto/Outcome.h"

namespace ph {

// AES-128 in ECB mode with PKCS#7 padding, the cipher the game's shipped
// tables are stored under. ECB hides nothing about repeated blocks; it is
// here to read and write that format, not for new secrets (use AesGcm).

// Enciphers `plain` under a 16-byte `key`. The result is `plain` rounded up
// to the next multiple of 16, always at least one byte longer (16 bytes in
// give 32 out). A key of another length is a failure.
Outcome<Bytes> Aes128EcbEncrypt(ByteView key, ByteView plain);

// Deciphers what Aes128EcbEncrypt made. A key of another length, an input
// that is empty or not a multiple of 16, or padding that does not check out
// (which is also what a wrong key usually gives) is a failure.
Outcome<Bytes> Aes128EcbDecrypt(ByteView key, ByteView cipher);

}  // namespace ph
