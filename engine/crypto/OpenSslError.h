#pragma once

#include <string>
#include <string_view>

namespace ph::detail {

// Builds a failure message from `what` and the oldest queued OpenSSL error,
// then empties the queue so the next failure is not blamed on this one.
std::string OpenSslError(std::string_view what);

// Empties the OpenSSL error queue after a failure that is reported in our own words.
void ClearOpenSslErrors();

}  // namespace ph::detail
