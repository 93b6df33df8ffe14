// LogCapture: collects the platform log's lines for one test and puts the
// console back when it goes.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

struct LoggedLine {
    ph::LogSeverity severity;
    std::string text;
    bool operator==(const LoggedLine&) const = default;
};

class LogCapture {
public:
    LogCapture() {
        ph::Log::SetSink([this](ph::LogSeverity severity, std::string_view line) {
            lines.push_back({severity, std::string(line)});
        });
    }
    ~LogCapture() { ph::Log::SetSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The texts of the captured lines with the Dbg head cut off (everything
    // up to and including the first "] ").
    std::vector<std::string> Bodies() const {
        std::vector<std::string> out;
        for (const auto& line : lines) {
            const auto end = line.text.find("] ");
            out.push_back(end == std::string::npos ? line.text : line.text.substr(end + 2));
        }
        return out;
    }

    std::vector<LoggedLine> lines;
};
