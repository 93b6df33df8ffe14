// The small types of engine/net: the answer of one exchange, the form fields,
// the per-request options and the request handle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ph {

// What one exchange ended with. An answer of any status (200, 404, 500) has
// `status` set; an exchange that got no answer at all (refused connection,
// failed certificate check, time-out) has status 0 and `error` saying why.
struct HttpResponse {
    long status = 0;
    // The whole response body, or whatever part of it arrived before a failure.
    std::string body;
    // Why no complete answer arrived; "" when one did. Never holds the body.
    std::string error;

    // True when a complete answer arrived, whatever its status.
    bool Answered() const { return error.empty() && status != 0; }
};

// Form fields in the order they are sent, as name and value.
using HttpFormFields = std::vector<std::pair<std::string, std::string>>;

// Called once, on the main thread, when an exchange ends.
using HttpCallback = std::function<void(const HttpResponse&)>;

// Names one request in flight; 0 names none.
using HttpRequestId = std::uint64_t;

struct HttpRequestOptions {
    // Seconds after which a request that has not ended is given up and
    // reported as failed; 0 takes the client's default.
    double timeoutSeconds = 0;
};

}  // namespace ph
