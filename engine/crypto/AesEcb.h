#pragma once

#include "engine/core/Result.h"
#include "engine/crypto/CryptoTypes.h"

namespace ph {

// AES-128 in ECB mode with PKCS#7 padding, the format the design tables are
// enciphered in. ECB shows which blocks repeat; it is here to read and write
// that format, not to protect secrets (use AesGcm for that).

// Enciphers `plain` under a 16-byte `key`. The result is `plain` rounded up
// to the next multiple of 16, always at least one byte longer (16 bytes in
// give 32 out). A key of another length is a failure.
Result<Bytes> Aes128EcbEncrypt(ByteView key, ByteView plain);

// Deciphers what Aes128EcbEncrypt made. A key of another length, an input
// that is empty or not a multiple of 16, or padding that does not check out
// (which is also what a wrong key usually gives) is a failure.
Result<Bytes> Aes128EcbDecrypt(ByteView key, ByteView cipher);

}  // namespace ph
