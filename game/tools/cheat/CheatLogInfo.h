// CheatLogInfo: the developer overlay's console: a collector of every
// platform log line (Dbg's lines and the engine's) with counts per type, the
// types chosen for display and the detail switch, and the console page.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

// The platform's five log types, in its order.
enum class LogType : std::int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
constexpr std::size_t LogTypeCount = 5;
// "Error", "Assert", "Warning", "Log", "Exception".
std::string_view LogTypeName(LogType type);

// One collected line.
struct LogData {
    std::string condition;   // the message
    std::string stackTrace;  // empty where the platform gives none
    LogType logType = LogType::Log;
    std::string time;  // local time of collection, "HH:mm:ss"
};

// The class-wide console store. The collector may be called from any thread
// that logs; every other call is for the main thread.
class CheatLogInfo {
public:
    // Starts collecting the platform log (once; a second call does nothing).
    static void Subscribe();
    // Stops collecting.
    static void Unsubscribe();
    static bool Subscribed();

    // The collector: appends the line stamped with the local time and counts
    // its type.
    static void HandleLog(std::string_view condition, std::string_view stackTrace, LogType type);
    // What a platform line of `severity` is.
    static LogType TypeOf(ph::LogSeverity severity);

    // The "Clear" button: empties the list and the counts.
    static void Clear();
    // Clear, no types chosen, details off (tests and a new run).
    static void ResetAll();

    static std::size_t Count(LogType type);
    static std::size_t Size();
    static std::vector<LogData> Snapshot();

    // The label of a type's toggle: "{0}[{1}] " with the name and the count.
    static std::string ToggleLabel(LogType type);
    // The label of one entry: time, " [", message, "] ", and with details on
    // and a stack trace, "stackTrace: [", the trace, "] " and a line break.
    static std::string EntryLabel(const LogData& data, bool withDetail);
    // The labels the console lists now: every entry of a chosen type, oldest first.
    static std::vector<std::string> ListedLabels();
    // Warnings yellow, ordinary lines white, the rest red.
    static ph::Color ColorOf(LogType type);

    static bool ShowDetail();
    static void SetShowDetail(bool show);
    static bool Displayed(LogType type);
    static void SetDisplayed(LogType type, bool shown);

    // Draws the console page (inside the overlay's window).
    static void Draw();

private:
    struct Store {
        std::mutex mutex;
        std::vector<LogData> logDatas;
        std::array<std::size_t, LogTypeCount> logCountDic{};
        bool showDetail = false;
        std::set<LogType> displayLogs;
        ph::Vec2 logScrollPosition{0, 0};
        int listenerId = 0;
    };
    static Store& TheStore();
};
