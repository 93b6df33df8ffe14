/*
 * Turns each event into one line of JSON and appends it to a file. Append stamps the event with
 * the current time and leaves the wording to Line, which depends on its arguments alone and so
 * gives the same text for the same input.
 */
#include "hosts/desktop/DesktopAnalytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {

std::string NowIsoUtc() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The whole count of milliseconds is cut to its part within the second, so 1500123 gives 123.
    // Both parts come from the same `now`.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

}  // namespace

std::string DesktopAnalytics::Line(std::string_view name, std::string_view jsonText,
                                   std::string_view isoTime) {
    nlohmann::ordered_json line;
    line["name"] = std::string(name);
    if (jsonText.empty()) {
        line["parameters"] = nullptr;
    } else {
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // test turns into a plain string.
        nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(jsonText, nullptr, false);
        if (parsed.is_discarded())
            line["parameters"] = std::string(jsonText);
        else
            line["parameters"] = std::move(parsed);
    }
    line["time"] = std::string(isoTime);
    // Replacement keeps a line with broken UTF-8 from the game writable.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void DesktopAnalytics::Append(std::string_view name, std::string_view jsonText) const {
    std::error_code ec;
    // The error code is not looked at here: if the folder could not be made, opening the file
    // fails below and is logged there.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    if (!out) {
        ph::Log::Error("desktop host: analytics file '" + file_.string() +
                       "' cannot be written; event '" + std::string(name) + "' dropped");
        return;
    }
    out << Line(name, jsonText, NowIsoUtc()) << '\n';
}
