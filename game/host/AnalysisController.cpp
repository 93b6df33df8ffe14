/*
 * Sends events to the host and keeps the attribution report. Both event forms share one
 * log-and-send path, the parameter list being turned into JSON text first.
 */
#include "game/host/AnalysisController.h"

#include <nlohmann/json.hpp>

#include "game/host/CrossAndroid.h"
#include "game/host/HostStateReset.h"
#include "game/util/Dbg.h"

void AnalysisController::TraceEvent(const std::string& eventName, const std::string& jsonStr) {
    Dbg::LogFormat("eventName is: {0},jsonStr is: {1}", eventName, jsonStr);
    CrossPlatform::CrossAndroid::LogEvent(eventName, jsonStr);
}

void AnalysisController::TraceEvent(const std::string& eventName, const EventParameters& dic) {
    TraceEvent(eventName, ToJson(dic));
}

std::string AnalysisController::ToJson(const EventParameters& dic) {
    // Starting from an object makes an empty list give "{}" instead of "null".
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // A repeated name keeps its first position and takes the last value: a=1, b=2, a=3 gives
    // {"a":3,"b":2}.
    for (const auto& [name, value] : dic) {
        if (const auto* text = std::get_if<std::string>(&value))
            json[name] = *text;
        else
            json[name] = std::get<std::int64_t>(value);
    }
    // Invalid UTF-8 is replaced instead of making dump throw.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalysisController::OnAppsFlyerReturnStatus(std::int32_t userType) {
    HostStateReset::Ensure();
    UserType = userType;
    Received = true;
}

void AnalysisController::ResetState() {
    Received = false;
    UserType = 1;
}
