// FlowServices: the calls the game flow makes into parts of the game that
// come later (the Android host bridge, the game and time servers, analytics,
// adverts) and the few account values it reads. Each entry does the least
// that lets a game go on until the real part takes its place; the host
// bridge's entries are its own:
//
//   InitHost            the host bridge and the host's language codes
//   NotchHeight         PlatformController.GetNotchHeight
//   Vibrate             PlatformController.Vibrator
//   GetUnixTime         NetManager.GetUnixTime            status 200, local clock
//   PassMission         NetManager.PassMission            success at once
//   TraceEvent          AnalysisController.TraceEvent
//   OnApplicationResume AdHelper.OnApplicationResume
//
// and UserInfoStandIn, the account values the flow reads, which are the
// account record's own (UserInfo.N1 and its server-side level counter). The
// real parts replace an entry by assigning it; tests
// assign their own to watch what the flow asks for. Engine::Reset puts every
// entry and value back. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The account values the game flow reads, as names of the account record's
// own fields (so code written against these reads and writes UserInfo).
struct UserInfoStandIn {
    // Account mode: 0 cash mode (levels reported to the server), 1 plain mode.
    static std::int32_t& N1;
    // The server-side level counter handed to PassMission.
    static std::int32_t& Level;
};

struct FlowServices {
    // The answer of the time server: an HTTP status and the body text.
    using TimeAnswer = std::function<void(int status, const std::string& text)>;

    std::function<void()> InitHost;
    std::function<int()> NotchHeight;
    // Vibrates for `milliseconds` at once, once: the host's Vibrator(0, ms, -1),
    // the only form the game uses.
    std::function<void(std::int64_t milliseconds)> Vibrate;
    // Asks the time server for the Unix time in seconds; `answer` runs on the
    // main thread (possibly at once).
    std::function<void(TimeAnswer answer)> GetUnixTime;
    // Reports a passed level; exactly one of the two callbacks runs (an
    // empty one is skipped).
    std::function<void(std::int32_t mission, std::function<void()> success,
                       std::function<void()> error)>
        PassMission;
    // An analytics event with its JSON text.
    std::function<void(const std::string& name, const std::string& json)> TraceEvent;
    std::function<void()> OnApplicationResume;

    // The entries in force; the stand-ins above until something assigns.
    static FlowServices& Current();
    // Every entry back to its stand-in.
    static void Reset();
};
