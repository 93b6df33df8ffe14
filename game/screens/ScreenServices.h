// ScreenServices: what the screens read of the player's server account and
// the calls they make into the game-server client, the strength icon and the
// store page, gathered in one place so tests can watch or replace them:
//
//   N1, ServerLevel, PassReward, Strength, DailyADStrength, Usd
//                         the account record (UserInfo)
//   CostStrength, WatchVideoAddStrength
//                         NetManager; success at once when the run has no
//                         server (UserInfo::PlainMode)
//   FlyStrengthIcon       FlyStengthIcon.Fly; arrives at once with no icon
//   ResetStrengthIcon     FlyStengthIcon.ResetPos
//   OpenUrl               App::OpenUrl
//   StoreUrl              BuildInfo.AndroidAppUrl
//
// Tests replace an entry by assigning it; Engine::Reset puts every entry
// back. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/net/HttpInfo.h"

namespace ph {
class Node;
}  // namespace ph

struct ScreenServices {
    // A server call with its success and error callbacks (an empty one is skipped).
    using ServerCall =
        std::function<void(std::function<void()> success, std::function<void()> error)>;

    std::function<std::int32_t()> N1;
    std::function<std::int32_t()> ServerLevel;
    std::function<PassRewardInfo()> PassReward;
    std::function<std::int32_t()> Strength;
    std::function<std::int32_t()> DailyADStrength;
    std::function<std::int64_t()> Usd;
    ServerCall CostStrength;
    ServerCall WatchVideoAddStrength;
    // Flies the strength icon to `target`; `arrived` runs when it is there.
    std::function<void(std::function<void()> arrived, ph::Node* target)> FlyStrengthIcon;
    std::function<void()> ResetStrengthIcon;
    // Opens a web or store address; false when it could not.
    std::function<bool(const std::string& address)> OpenUrl;
    std::function<std::string()> StoreUrl;

    // The entries in force; the stand-ins above until something assigns.
    static ScreenServices& Current();
    // Every entry back to its stand-in.
    static void Reset();
};
