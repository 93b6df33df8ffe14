// The platform log: where every engine and game log line ends up. Lines go to
// the console by default (information to stdout, errors to stderr); tests and
// tools can route them elsewhere.
#pragma once

#include <functional>
#include <string_view>

namespace ph {

enum class LogSeverity { Information, Error };

class Log {
public:
    using Sink = std::function<void(LogSeverity, std::string_view)>;

    // Writes one line (without its newline) at the given severity.
    static void Write(LogSeverity severity, std::string_view line);
    static void Info(std::string_view line) { Write(LogSeverity::Information, line); }
    static void Error(std::string_view line) { Write(LogSeverity::Error, line); }

    // Routes every later line to `sink`; an empty sink restores the console.
    static void SetSink(Sink sink);

    // Lets `listener` see every later line as well, whatever the sink (the
    // debug overlay's console). Returns an id for RemoveListener. A listener
    // may be called from any thread that logs and must not log itself.
    static int AddListener(Sink listener);
    // Stops the listener with this id; unknown ids are ignored.
    static void RemoveListener(int id);
};

}  // namespace ph
