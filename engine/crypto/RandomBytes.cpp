/*
 * Draws random bytes from OpenSSL, either into a caller's buffer or into a new vector that is
 * handed out only once it is completely filled.
 */
#include "engine/crypto/RandomBytes.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "engine/crypto/OpenSslError.h"

namespace ph {

Result<void> RandomFill(std::span<std::uint8_t> out) {
    // RAND_bytes takes an int count, so very large requests go in slices.
    for (std::size_t done = 0; done < out.size();) {
        const std::size_t slice = std::min<std::size_t>(out.size() - done, INT_MAX);
        if (RAND_bytes(out.data() + done, static_cast<int>(slice)) != 1) {
            // Wipes the whole buffer, including slices that were already filled, so no partial
            // result remains.
            OPENSSL_cleanse(out.data(), out.size());
            return Failure{detail::OpenSslError("secure random source failed")};
        }
        done += slice;
    }
    return {};
}

Result<Bytes> RandomBytes(std::size_t count) {
    Bytes bytes(count);
    if (auto filled = RandomFill(bytes); !filled) return Failure{filled.Error()};
    return bytes;
}

}  // namespace ph
