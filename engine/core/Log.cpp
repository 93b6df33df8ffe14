#include "engine/core/Log.h"

#include <cstdio>

namespace ph {

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
}  // namespace

void Log::Write(LogSeverity severity, std::string_view line) {
    if (const Sink& sink = CurrentSink()) {
        sink(severity, line);
        return;
    }
    std::FILE* out = severity == LogSeverity::Error ? stderr : stdout;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    if (severity == LogSeverity::Error) std::fflush(out);
}

void Log::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

}  // namespace ph
