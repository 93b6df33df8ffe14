/*
 * Puts the time head before each text and passes it to ph::Log; the level is checked by the
 * header's templates, not here.
 */
#include "game/util/Dbg.h"

#include <algorithm>
#include <cstdio>

std::string Dbg::GetHead() {
    const DateTime now = clock_ ? clock_() : DateTime::Now();
    char head[48];
    const int n =
        std::snprintf(head, sizeof head, "[%04d-%02d-%02d %02d:%02d:%02d %03d] ", now.year,
                      now.month, now.day, now.hour, now.minute, now.second, now.millisecond);
    if (n <= 0) return "[] ";
    // snprintf returns the length it wanted, which may exceed the buffer; at most 47 characters
    // were stored.
    return std::string(head, std::min(static_cast<std::size_t>(n), sizeof head - 1));
}

void Dbg::Write(ph::LogSeverity severity, const std::string& text) {
    ph::Log::Write(severity, GetHead() + text);
}
