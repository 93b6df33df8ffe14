// ScreenServices: what the screens read of the player's server account and
// the calls they make into parts that come later (the game-server client,
// the strength icon) or that tests watch (the store page). Each entry does
// the least that lets the screens work until the real part takes its place:
//
//   N1                   UserInfo.N1             UserInfoStandIn::N1
//   ServerLevel          UserInfo.CurLevel       UserInfoStandIn::Level
//   PassReward           UserInfo.passRewardInfo none (This 0, Type 0)
//   Strength             UserInfo.Strength       0
//   DailyADStrength      UserInfo.DailyADStrength 0
//   Usd                  UserInfo.Usd            0
//   CostStrength         NetManager.CostStrength success at once
//   WatchVideoAddStrength NetManager.WatchVideoAddStrength success at once
//   FlyStrengthIcon      FlyStengthIcon.Fly      arrives at once
//   ResetStrengthIcon    FlyStengthIcon.ResetPos nothing
//   OpenUrl              App::OpenUrl            App::OpenUrl
//   StoreUrl             BuildInfo.AndroidAppUrl GameEntry::BuildInfo
//
// The real parts replace an entry by assigning it; Engine::Reset puts every
// entry back. Main thread only.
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
