// AnalysisController: analytics events sent to the host, and the install's
// attribution report, which the sign-in waits for and the registration
// sends to the game server. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// An event's parameters in the order given: texts become JSON strings,
// integers JSON numbers.
using EventParameters =
    std::vector<std::pair<std::string, std::variant<std::string, std::int64_t>>>;

class AnalysisController {
public:
    // The attribution report has arrived.
    static inline bool Received = false;
    // The install's user type from that report; 1 until one comes.
    static inline std::int32_t UserType = 1;

    // Writes "eventName is: ...,jsonStr is: ..." to the debug log, then sends
    // the event with its JSON text (possibly "") to the host.
    static void TraceEvent(const std::string& eventName, const std::string& jsonStr);
    // The same with the JSON object text of `dic`, members in its order.
    static void TraceEvent(const std::string& eventName, const EventParameters& dic);
    // The JSON object text TraceEvent sends for `dic`.
    static std::string ToJson(const EventParameters& dic);

    // The host's attribution report.
    static void OnAppsFlyerReturnStatus(std::int32_t userType);

    // Back to launch values (Engine::Reset).
    static void ResetState();
};
