/*
 * Hands each line to the registered listeners, then to one output: the installed sink or, without
 * one, the console. Sink and listener list are function-local statics built on first use, so
 * globals can log while being constructed.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace ph {

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

struct Listeners {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> list;
    int nextId = 1;
};
Listeners& TheListeners() {
    static Listeners listeners;
    return listeners;
}
}  // namespace

void Log::Write(LogSeverity severity, std::string_view line) {
    {
        Listeners& l = TheListeners();
        // Held during the calls, so once RemoveListener returns, that listener is not running and
        // will not be called again.
        std::lock_guard lock(l.mutex);
        for (const auto& [id, listener] : l.list) listener(severity, line);
    }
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

int Log::AddListener(Sink listener) {
    Listeners& l = TheListeners();
    std::lock_guard lock(l.mutex);
    const int id = l.nextId++;
    // An empty listener uses up an id but is not stored, since calling an empty std::function
    // throws.
    if (listener) l.list.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    Listeners& l = TheListeners();
    std::lock_guard lock(l.mutex);
    std::erase_if(l.list, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace ph
