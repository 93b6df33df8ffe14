// DesktopAnalytics: the desktop host's analytics service. Every event the game
// logs is appended to a file as one JSON line:
//
//   {"name":"ad_video","parameters":{"placement":"time_out"},"time":"2026-12-23T09:00:00.123Z"}
//
// "parameters" is the event's JSON text read as JSON; an empty text is null,
// and a text that is not JSON is kept as a JSON string, so nothing is lost.
// "time" is the wall clock in UTC. A file that cannot be written is logged
// once per failure and the event dropped; the game goes on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class DesktopAnalytics {
public:
    explicit DesktopAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

    // Appends one event line (creating the file and its folder).
    void Append(std::string_view name, std::string_view jsonText) const;

    // The line Append writes for an event at `isoTime`, without the newline.
    static std::string Line(std::string_view name, std::string_view jsonText,
                            std::string_view isoTime);

    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
};
