// The answer every request of the answers target gets (see CannedHttpClient.cpp).
#pragma once

#include <string>

struct CannedAnswers {
    // Status 0 is an exchange that got no answer at all.
    static void Set(long status, std::string body);
    // Forgets requests not yet answered.
    static void Clear();
};
