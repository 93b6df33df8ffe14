#pragma once

#include <cstddef>
#include <string>

#include "engine/net/NetTypes.h"

namespace ph {

// The game's HTTPS client. Every member is main-thread only.
//
// Requests run concurrently, without a queue and without ordering; each
// completion is delivered once, in the host callbacks step of the first frame
// after its exchange ended (or by Poll). A callback may start new requests or
// cancel others. Engine::Reset cancels everything in flight without calling
// back and forgets SetCaFile and SetDefaultTimeout.
//
// Only "https" addresses are fetched; redirects are not followed; the peer's
// certificate chain and host name are always checked, against the CA file set
// here or, when none was set, the settings' `caFile` ("" = the system's CAs;
// settings that cannot be read raise ph::Error from Post, as everywhere).
// Bodies are never logged.
class HttpClient {
public:
    // The time-out a request gets when its options name none.
    static constexpr double DefaultTimeoutSeconds = 30;
    // An answer longer than this ends the exchange as failed.
    static constexpr std::size_t MaxResponseBytes = 16 * 1024 * 1024;

    // POSTs `body` as the raw request body (no Content-Type header); an empty
    // `body` sends a POST with no body. `callback` may be empty. Returns the
    // request's handle; a request that cannot even be set up still completes
    // (with the reason in `error`) at the next delivery.
    static HttpRequestId Post(const std::string& url, const std::string& body,
                              HttpCallback callback, HttpRequestOptions options = {});

    // POSTs `fields` as an HTML form (application/x-www-form-urlencoded).
    static HttpRequestId PostForm(const std::string& url, const HttpFormFields& fields,
                                  HttpCallback callback, HttpRequestOptions options = {});

    // Ends the request at once; its callback is never called. Unknown or
    // finished handles are ignored.
    static void Cancel(HttpRequestId id);

    // True while the request has not yet been delivered.
    static bool IsPending(HttpRequestId id);
    // Requests not yet delivered.
    static std::size_t PendingCount();

    // Advances every transfer without blocking and delivers those that have
    // ended. The frame does this in its host callbacks step; tools and tests
    // that run no frames may call it.
    static void Poll();

    // The CA bundle for every later request, overriding the settings; ""
    // means the system's CAs. Tools and tests.
    static void SetCaFile(const std::string& path);
    // Forgets SetCaFile: later requests read the settings again.
    static void ClearCaFile();
    // The time-out for requests whose options name none; 0 or less restores
    // DefaultTimeoutSeconds.
    static void SetDefaultTimeout(double seconds);
};

}  // namespace ph
