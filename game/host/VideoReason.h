// VideoReason: the placements of the rewarded videos, reported with each
// displayed video ("ad_video") and told apart by the advertising host.
#pragma once

struct VideoReason {
    static constexpr const char* multiStar = "multi_star";  // the success window's multiplier
    static constexpr const char* videoShop = "video_shop";  // the video shop
    static constexpr const char* boxOut = "box_out";        // continue after a jammed result area
    static constexpr const char* timeOut = "time_out";      // continue after a time-out
    static constexpr const char* purchaseCoin = "purchase_coin";  // coins for a video in the shop
};
